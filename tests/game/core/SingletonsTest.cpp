// Service<T> slots and Singleton<T> objects.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Reset.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"
#include "game/core/Service.h"
#include "game/core/Singleton.h"

// Exercises two ways of reaching one shared object: a slot that follows the component awakened
// last, and an object built on first request. The slot tests add components to game objects,
// destroy them in a chosen order and read the slot after each step, while the singleton test
// counts constructor runs. Both kinds hold process-wide state, so eng::ResetRuntime has to clear
// them between uses.
class TestCoreService : public Service<TestCoreService> {
public:
    static void Reflect(eng::TypeBuilder<TestCoreService>& t) { t.Base<eng::Behaviour>(); }
};
ENG_REGISTER_TYPE(TestCoreService);

class CountedSingleton : public CorvaneCommon::Singleton<CountedSingleton> {
public:
    static inline int constructed = 0;
    int value = 0;

private:
    friend class CorvaneCommon::Singleton<CountedSingleton>;
    // Private, so construction goes through the befriended base, and the counter shows how often
    // that happens.
    CountedSingleton() { ++constructed; }
};

namespace {

TEST(ServiceTest, TheLatestAwakeRegistersAndOnlyItsOwnDestructionEmptiesTheSlot) {
    auto* first = eng::GameObject::Create("First")->AddComponent<TestCoreService>();
    EXPECT_EQ(TestCoreService::Instance(), first);
    auto* second = eng::GameObject::Create("Second")->AddComponent<TestCoreService>();
    EXPECT_EQ(TestCoreService::Instance(), second);

    // The slot already belongs to second, so clearing it without comparing owners would fail the
    // next two checks.
    eng::DestroyImmediate(first->gameObject());
    EXPECT_TRUE(TestCoreService::IsValid());
    EXPECT_EQ(TestCoreService::Instance(), second);

    eng::DestroyImmediate(second->gameObject());
    eng::LogCapture capture;
    EXPECT_FALSE(TestCoreService::IsValid());
    EXPECT_EQ(capture.Count(eng::LogLevel::Error), 0u); // IsValid never logs
    EXPECT_EQ(TestCoreService::Instance(), nullptr);
    // Asked twice on purpose: each failed lookup logs again, giving two equal messages.
    EXPECT_EQ(TestCoreService::Instance(), nullptr);
    EXPECT_EQ(capture.Messages(eng::LogLevel::Error),
              (std::vector<std::string>{"0 KESTROW_COMMON: Service is null! TestCoreService",
                                        "0 KESTROW_COMMON: Service is null! TestCoreService"}));
}

TEST(ServiceTest, DestroyingOnlyTheComponentEmptiesTheSlotToo) {
    auto* service = eng::GameObject::Create("Host")->AddComponent<TestCoreService>();
    eng::GameObject* host = service->gameObject();
    eng::DestroyImmediate(service);
    EXPECT_FALSE(TestCoreService::IsValid());
    EXPECT_FALSE(host->IsDestroyed());
}

TEST(ServiceTest, ARegistrationDoesNotOutliveTheTest) {
    eng::GameObject::Create("Host")->AddComponent<TestCoreService>();
    ASSERT_TRUE(TestCoreService::IsValid());
    eng::ResetRuntime();
    EXPECT_FALSE(TestCoreService::IsValid());
}

TEST(SingletonTest, CreatedOnceOnFirstUseAndDroppedByTheReset) {
    // The counter is a plain static that the reset leaves alone, so it is zeroed here for repeated
    // runs.
    CountedSingleton::constructed = 0;
    CountedSingleton& a = CountedSingleton::Instance();
    a.value = 5;
    CountedSingleton& b = CountedSingleton::Instance();
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(CountedSingleton::constructed, 1);

    // From here a and b refer to a dropped object and must not be read; the new one starts at 0,
    // not 5.
    eng::ResetRuntime();
    EXPECT_EQ(CountedSingleton::Instance().value, 0);
    EXPECT_EQ(CountedSingleton::constructed, 2);
}

} // namespace
