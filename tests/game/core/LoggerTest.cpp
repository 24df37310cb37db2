// The logger's line form, its context-object rule and its levels.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Clock.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/core/D.h"
#include "game/core/LogFilters.h"

namespace {

enum class Colour { Red, Green };
// The logger prints the registered names. Colour::Green comes out as Green, while a value without
// a name, such as 9, comes out as its number.
ENG_REGISTER_ENUM(Colour, {{"Red", Colour::Red}, {"Green", Colour::Green}});

// Has no stream operator or registration, so its ToString is what the logger has to find.
struct Named {
    std::string ToString() const { return "named-thing"; }
};

// A text form that itself logs, to show that a line being built is not disturbed.
struct Chatty {
    std::string ToString() const {
        D::Error("inner");
        return "chatty";
    }
};

// An empty component, needed to show that a behaviour can be a line's context just as a game
// object can.
class Marker : public eng::Behaviour {};

// Moves the frame number on by n, which is the number the logger puts in front of a line.
void RunFrames(int n) {
    for (int i = 0; i < n; ++i) eng::World::Get().RunFrame(1.0f / 60);
}

// After 120 frames the line starts with 120. The null pointer is written as Null, and as the last
// item it gives the line no context.
TEST(LoggerTest, ItemsAreJoinedBySingleSpacesAfterTheFrameNumber) {
    RunFrames(120);
    eng::LogCapture capture;
    D::Error("Cannot find", 3, nullptr);
    auto entries = capture.Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].level, eng::LogLevel::Error);
    EXPECT_EQ(entries[0].message, "120 Cannot find 3 Null");
    EXPECT_EQ(entries[0].context, nullptr);
}

// With nothing to join, no space follows the number.
TEST(LoggerTest, NoItemsLogsTheFrameNumberAlone) {
    RunFrames(7);
    eng::LogCapture capture;
    D::Error();
    ASSERT_EQ(capture.Entries().size(), 1u);
    EXPECT_EQ(capture.Entries()[0].message, "7");
}

// No frame is run here, so the lines carry frame 0. That relies on the world starting afresh for
// this test.
TEST(LoggerTest, LevelsMapToTheRuntimeLog) {
    eng::LogCapture capture;
    D::Log("a");
    D::Warn("b");
    D::Error("c");
    auto e = capture.Entries();
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0].level, eng::LogLevel::Info);
    EXPECT_EQ(e[1].level, eng::LogLevel::Warning);
    EXPECT_EQ(e[2].level, eng::LogLevel::Error);
    EXPECT_EQ(e[2].message, "0 c");
}

// The filter comes out with its colon, and the usual single space then separates it from the
// message.
TEST(LoggerTest, CommonPackagesPrefixTheirLines) {
    eng::LogCapture capture;
    D::Error(CorvaneCommon::LogFilters::KestrowCommon, "Service is null!");
    EXPECT_EQ(capture.Entries().at(0).message, "0 KESTROW_COMMON: Service is null!");
}

// Five lines cover the rule for the context. An object is still written into the text when it is
// also the context, and an object that is not last, as in the third line, gives its name but no
// context.
TEST(LoggerTest, TheLastItemIsTheContextWhenItIsAnEngineObject) {
    eng::GameObject* go = eng::GameObject::Create("Door");
    Marker* marker = go->AddComponent<Marker>();
    eng::LogCapture capture;

    D::Error("x", go);       // last of two items
    D::Error(go);            // a single item: the frame number in front makes two
    D::Error(go, "t");       // a text last: no context
    D::Error("y", marker);   // components are objects too
    eng::Ref<eng::GameObject> ref(go);
    D::Error("z", ref);      // a live handle

    auto e = capture.Entries();
    ASSERT_EQ(e.size(), 5u);
    EXPECT_EQ(e[0].message, "0 x Door");
    EXPECT_EQ(e[0].context, go);
    EXPECT_EQ(e[1].message, "0 Door");
    EXPECT_EQ(e[1].context, go);
    EXPECT_EQ(e[2].message, "0 Door t");
    EXPECT_EQ(e[2].context, nullptr);
    EXPECT_EQ(e[3].context, marker);
    // A component's text begins with the name of its object followed by an opening bracket. The
    // rest of the text is left open here.
    EXPECT_NE(e[3].message.find("Door ("), std::string::npos);
    EXPECT_EQ(e[4].context, go);
}

// The handle outlives its object. DestroyImmediate takes effect before the next statement, so by
// the time the line is logged the handle counts as null, both in the text and for the context.
TEST(LoggerTest, AGoneObjectIsNullAndNoContext) {
    eng::GameObject* go = eng::GameObject::Create("Gone");
    eng::Ref<eng::GameObject> ref(go);
    eng::DestroyImmediate(go);
    eng::LogCapture capture;
    D::Error("was", ref);
    EXPECT_EQ(capture.Entries().at(0).message, "0 was Null");
    EXPECT_EQ(capture.Entries().at(0).context, nullptr);
}

TEST(LoggerTest, TextFormsOfItems) {
    const char* noText = nullptr;
    std::shared_ptr<int> noShared;
    std::optional<int> noValue;
    int three = 3;
    // Each row pairs a formatted line with the text expected of it. Pointers, shared pointers and
    // optionals give the text of what they hold, or Null when empty. Booleans are capitalised, and
    // whole floats lose their fraction, so 2.0f becomes 2. No frame number appears, as
    // FormatLogString does not add one.
    struct Case {
        std::string got;
        std::string want;
    } cases[] = {
        {D::FormatLogString(nullptr, "a"), "Null a"},
        {D::FormatLogString("a", nullptr, "b"), "a Null b"},
        {D::FormatLogString(noText, noShared, noValue), "Null Null Null"},
        {D::FormatLogString(true, false), "True False"},
        {D::FormatLogString(0.5f, 2.0f, -1.25), "0.5 2 -1.25"},
        {D::FormatLogString(7, -2L, 'c'), "7 -2 c"},
        {D::FormatLogString(Colour::Green, static_cast<Colour>(9)), "Green 9"},
        {D::FormatLogString(eng::Vector3(1, 2.5f, -3)), "(1, 2.5, -3)"},
        {D::FormatLogString(Named{}), "named-thing"},
        {D::FormatLogString(&three, std::make_shared<int>(4), std::optional<int>(5)), "3 4 5"},
        {D::FormatLogString(std::string("s"), std::string_view("v")), "s v"},
        {D::FormatLogString(), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

// Anything left over from the first line would show up in the second. FormatLogString returns its
// text without logging it, so the capture holds two entries and not three.
TEST(LoggerTest, TheReusedBuilderStartsEmptyForEveryLine) {
    eng::LogCapture capture;
    D::Error("first", "line");
    D::Error("second");
    EXPECT_EQ(D::FormatLogString("third"), "third");
    auto e = capture.Entries();
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[1].message, "0 second");
}

// Chatty logs from within its ToString, while the outer line is still being put together. The
// inner line is therefore finished and logged first, and the outer one must keep the part it
// already had and carry on after it.
TEST(LoggerTest, ALineLoggedWhileAnotherIsBuiltLeavesBothWhole) {
    eng::LogCapture capture;
    D::Error("outer", Chatty{}, "end");
    auto e = capture.Entries();
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0].message, "0 inner");
    EXPECT_EQ(e[1].message, "0 outer chatty end");
}

// The comparison is strict. With the clock at 12:00:00, a date one second ahead and one at the
// same moment both stay silent, and a date on the day before logs its message as an error.
TEST(LoggerTest, TimeBombGoesOffOnlyAfterItsDate) {
    eng::Clock::SetNow(eng::LocalDateTime::Make(2024, 5, 1, 12, 0, 0));
    eng::LogCapture capture;
    D::TimeBomb(eng::LocalDateTime::Make(2024, 5, 1, 12, 0, 1), "later");
    D::TimeBomb(eng::LocalDateTime::Make(2024, 5, 1, 12, 0, 0), "same moment");
    EXPECT_EQ(capture.Count(eng::LogLevel::Error), 0u);
    D::TimeBomb(eng::LocalDateTime::Make(2024, 4, 30, 23, 59, 59), "expired");
    // The same call again logs again, so an expired bomb is not silenced after its first report.
    D::TimeBomb(eng::LocalDateTime::Make(2024, 4, 30, 23, 59, 59), "expired");
    EXPECT_EQ(capture.Messages(eng::LogLevel::Error), (std::vector<std::string>{"0 expired", "0 expired"}));
}

// The messages go straight to the handler, which keeps type, text and stack together. The first
// check needs a logger that has kept nothing yet.
TEST(LoggerTest, CapturedEngineMessagesAreKeptInOrder) {
    EXPECT_TRUE(D::logs().empty());
    D::HandleMessageReceived("boom", "at a", D::LogType::Exception);
    D::HandleMessageReceived("note", "", D::LogType::Log);
    auto logs = D::logs();
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_EQ(logs[0].type, D::LogType::Exception);
    EXPECT_EQ(logs[0].message, "boom");
    EXPECT_EQ(logs[0].stack, "at a");
    EXPECT_EQ(logs[1].message, "note");
}

} // namespace
