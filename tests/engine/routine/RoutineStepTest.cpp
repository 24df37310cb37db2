// Routines stepped by hand, as action sequences do: Step() runs to the next
// yield and Current() says what the routine waits for.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <variant>

#include "engine/routine/Routine.h"
#include "engine/routine/RoutineScheduler.h"

using namespace eng;

namespace {

// Counts once on either side of its yield, so the total tells how far it has been run: 0 before
// the first step, 1 while waiting, 2 at the end.
Routine Inner(int* steps) {
    ++*steps;
    co_yield NextFrame{};
    ++*steps;
}

// The two predicates hold a pointer to flag and read it when called, so the test can change the
// answer while the routine waits. The bool and the counter must outlive the routine.
Routine EveryKind(bool* flag, RoutineHandle handle, int* innerSteps) {
    co_yield NextFrame{};
    co_yield nullptr;
    co_yield Seconds{1.5f};
    co_yield RealSeconds{2.5f};
    co_yield Until{[flag] { return *flag; }};
    co_yield While{[flag] { return !*flag; }};
    co_yield Inner(innerSteps);
    co_yield handle;
}

// Tracks through a shared counter how many objects exist, which makes the destruction of a
// coroutine's locals visible from outside.
struct Counted {
    int* alive;
    explicit Counted(int* a) : alive(a) { ++*alive; }
    ~Counted() { --*alive; }
};

Routine HoldsALocal(int* alive) {
    Counted c(alive);
    co_yield NextFrame{};
    co_yield NextFrame{};
}

Routine ThrowsOnSecondStep() {
    co_yield NextFrame{};
    throw std::runtime_error("second step");
}

} // namespace

TEST(RoutineStep, CurrentReportsEachKindOfYield) {
    bool flag = false;
    int innerSteps = 0;
    RoutineHandle handle(std::make_shared<RoutineState>());
    Routine r = EveryKind(&flag, handle, &innerSteps);
    ASSERT_TRUE(r.Valid());
    EXPECT_FALSE(r.Done());
    EXPECT_TRUE(std::holds_alternative<std::monostate>(r.Current())) << "nothing runs before the first step";

    ASSERT_TRUE(r.Step());
    EXPECT_TRUE(std::holds_alternative<NextFrame>(r.Current()));
    ASSERT_TRUE(r.Step());
    EXPECT_TRUE(std::holds_alternative<NextFrame>(r.Current())) << "co_yield nullptr waits one frame";

    ASSERT_TRUE(r.Step());
    ASSERT_TRUE(std::holds_alternative<Seconds>(r.Current()));
    EXPECT_FLOAT_EQ(std::get<Seconds>(r.Current()).seconds, 1.5f);

    ASSERT_TRUE(r.Step());
    ASSERT_TRUE(std::holds_alternative<RealSeconds>(r.Current()));
    EXPECT_FLOAT_EQ(std::get<RealSeconds>(r.Current()).seconds, 2.5f);

    ASSERT_TRUE(r.Step());
    ASSERT_TRUE(std::holds_alternative<Until>(r.Current()));
    // Used up before the next Step, which moves the routine on to a different yield.
    const auto& until = std::get<Until>(r.Current()).predicate;
    EXPECT_FALSE(until());
    flag = true;
    EXPECT_TRUE(until());

    ASSERT_TRUE(r.Step());
    ASSERT_TRUE(std::holds_alternative<While>(r.Current()));
    // flag has been true since the previous wait, so the negated condition is false and a While
    // wait would be over.
    EXPECT_FALSE(std::get<While>(r.Current()).predicate());

    ASSERT_TRUE(r.Step());
    ASSERT_TRUE(std::holds_alternative<std::shared_ptr<Routine>>(r.Current()));
    // Copying the shared pointer keeps the inner routine alive apart from what the outer one
    // currently waits for.
    auto inner = std::get<std::shared_ptr<Routine>>(r.Current());
    ASSERT_TRUE(inner && inner->Valid());
    EXPECT_EQ(innerSteps, 0) << "a yielded routine is the stepper's to run";
    EXPECT_TRUE(inner->Step());
    // False means that no further yield was reached, not that nothing ran: this step still
    // executes the code after the yield and brings the count to 2.
    EXPECT_FALSE(inner->Step());
    EXPECT_EQ(innerSteps, 2);

    ASSERT_TRUE(r.Step());
    ASSERT_TRUE(std::holds_alternative<RoutineHandle>(r.Current()));
    EXPECT_TRUE(std::get<RoutineHandle>(r.Current()) == handle);

    EXPECT_FALSE(r.Step());
    EXPECT_TRUE(r.Done());
    EXPECT_TRUE(std::holds_alternative<std::monostate>(r.Current()));
    EXPECT_FALSE(r.Step()) << "stepping a finished routine does nothing";
}

TEST(RoutineStep, ExceptionIsRethrownOnceThenTheRoutineIsOver) {
    Routine r = ThrowsOnSecondStep();
    ASSERT_TRUE(r.Step());
    // The exception leaves through Step to whoever is stepping. After that the routine counts as
    // finished, so the next call returns false instead of throwing again.
    EXPECT_THROW(r.Step(), std::runtime_error);
    EXPECT_TRUE(r.Done());
    EXPECT_FALSE(r.Step());
    EXPECT_TRUE(std::holds_alternative<std::monostate>(r.Current()));
}

TEST(RoutineStep, EmptyDefaultAndMovedFromRoutinesAreDone) {
    Routine none;
    EXPECT_FALSE(none.Valid());
    EXPECT_TRUE(none.Done());
    EXPECT_FALSE(none.Step());
    EXPECT_TRUE(std::holds_alternative<std::monostate>(none.Current()));

    Routine empty = EmptyRoutine();
    EXPECT_FALSE(empty.Step());
    EXPECT_TRUE(empty.Done());

    // Declared before both routines so that it is still there when their frames are destroyed and
    // the local counts itself down.
    int alive = 0;
    Routine a = HoldsALocal(&alive);
    ASSERT_TRUE(a.Step());
    Routine b = std::move(a);
    EXPECT_FALSE(a.Valid());
    EXPECT_TRUE(a.Done());
    EXPECT_TRUE(b.Step()) << "the moved-to routine carries on where the other stopped";
    a = std::move(b);
    EXPECT_TRUE(a.Valid());
}

TEST(RoutineStep, DroppingASuspendedRoutineFreesItsLocals) {
    int alive = 0;
    {
        Routine r = HoldsALocal(&alive);
        ASSERT_TRUE(r.Step());
        EXPECT_EQ(alive, 1);
    }
    // The routine was waiting at its first yield and never ran to its end, so the local can only
    // have been destroyed along with the frame.
    EXPECT_EQ(alive, 0);
    {
        Routine r = HoldsALocal(&alive);
        ASSERT_TRUE(r.Step());
        r = EmptyRoutine(); // assignment frees the old frame too
        EXPECT_EQ(alive, 0);
    }
}
