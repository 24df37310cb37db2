/*
 * Checks the static AudioEvents interface: which event instances count as active, when they end,
 * how parameters are looked up and what reaches the back end. Post adds or removes instances, each
 * tied to an event name and an object or the global emitter, and frames of the world then end
 * those that ran out or lost their object. Calls also go to the current back end, by default a
 * recorder whose list the tests read. All of this state is shared, so tests that count instances
 * or calls need to start from an empty set and record.
 */
#include <gtest/gtest.h>

#include <deque>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/audio/AudioEvents.h"
#include "engine/core/Log.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/store/Folders.h"
#include "engine/time/Time.h"

using namespace eng;

namespace {

// At this step 15 frames are 0.25 s, 30 are 0.5 s and 600 are 10 s.
constexpr float kFrame = 1.0f / 60.0f;

void RunFrames(int n) { World::Get().RunFrames(n, kFrame); }

// ---- active set: play, stop, stop all -------------------------------------

// Two events on two objects and on the global emitter; each case applies one
// post and names what is left playing ("" for the global emitter).
struct StopCase {
    // Becomes part of the test's name, so it has to be unique and made of characters that
    // GoogleTest accepts there.
    const char* label;
    AudioAction action;
    // Empty together with StopAll means every event.
    const char* name;
    const char* target; // "a", "b" or "" (no object)
    // Pairs of event name and owner that must still be active after the post.
    std::set<std::pair<std::string, std::string>> left;
};

class AudioStopTest : public ::testing::TestWithParam<StopCase> {};

// Starts both events on all three owners, six instances in all, applies the case's one post and
// collects what IsActive still reports. Comparing whole sets catches an instance that was wrongly
// ended as well as one that was wrongly kept.
TEST_P(AudioStopTest, LeavesExactlyTheUntouchedInstancesActive) {
    const StopCase& c = GetParam();
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    // Turns an owner label into the object to post on; "" gives null, which stands for the global
    // emitter.
    auto object = [&](const std::string& t) -> const GameObject* { return t == "a" ? a : t == "b" ? b : nullptr; };
    const std::vector<std::string> names{"Step", "Wind"};
    const std::vector<std::string> owners{"a", "b", ""};
    for (auto& n : names)
        for (auto& o : owners) AudioEvents::Post(n, AudioAction::Play, object(o));

    AudioEvents::Post(c.name, c.action, object(c.target));

    std::set<std::pair<std::string, std::string>> left;
    for (auto& n : names)
        for (auto& o : owners)
            if (AudioEvents::IsActive(n, object(o))) left.emplace(n, o);
    EXPECT_EQ(left, c.left);
    // The frame check agrees with the immediate answer.
    RunFrames(1);
    for (auto& n : names)
        for (auto& o : owners) EXPECT_EQ(AudioEvents::IsActive(n, object(o)), left.count({n, o}) == 1) << n << " on '" << o << "'";
}

// The two actions read a missing object differently: Stop then touches just the global emitter,
// while StopAll reaches every owner. So Stop of "Step" without an object leaves five of the six
// instances, and StopAll of "Step" leaves the three of "Wind". The last case shows that stopping
// an event that is not playing changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Actions, AudioStopTest,
    ::testing::Values(
        StopCase{"StopOnObject", AudioAction::Stop, "Step", "a",
                 {{"Step", "b"}, {"Step", ""}, {"Wind", "a"}, {"Wind", "b"}, {"Wind", ""}}},
        StopCase{"StopGlobalOnlyTouchesTheGlobalEmitter", AudioAction::Stop, "Step", "",
                 {{"Step", "a"}, {"Step", "b"}, {"Wind", "a"}, {"Wind", "b"}, {"Wind", ""}}},
        StopCase{"StopAllEverythingOnObject", AudioAction::StopAll, "", "a",
                 {{"Step", "b"}, {"Step", ""}, {"Wind", "b"}, {"Wind", ""}}},
        StopCase{"StopAllEverythingEverywhere", AudioAction::StopAll, "", "", {}},
        StopCase{"StopAllOneEventEverywhere", AudioAction::StopAll, "Step", "", {{"Wind", "a"}, {"Wind", "b"}, {"Wind", ""}}},
        StopCase{"StopAllOneEventOnObject", AudioAction::StopAll, "Wind", "b",
                 {{"Step", "a"}, {"Step", "b"}, {"Step", ""}, {"Wind", "a"}, {"Wind", ""}}},
        StopCase{"StopOfAnEventNotPlaying", AudioAction::Stop, "Rain", "a",
                 {{"Step", "a"}, {"Step", "b"}, {"Step", ""}, {"Wind", "a"}, {"Wind", "b"}, {"Wind", ""}}}),
    [](const auto& info) { return std::string(info.param.label); });

// Posts the same event twice on one object to show that instances are not merged into one but that
// a single Stop clears them together. IsActive without an object asks about the global emitter,
// whereas IsActiveAnywhere looks across all owners.
TEST(AudioEvents, PlayStaysActiveUntilStoppedAndStopEndsEveryInstance) {
    GameObject* a = GameObject::Create("a");
    EXPECT_FALSE(AudioEvents::IsActive("Loop", a));
    AudioEvents::Post("Loop", AudioAction::Play, a);
    AudioEvents::Post("Loop", AudioAction::Play, a);
    RunFrames(600);
    EXPECT_TRUE(AudioEvents::IsActive("Loop", a));
    EXPECT_FALSE(AudioEvents::IsActive("Loop")) << "an object's event is not the global emitter's";
    EXPECT_TRUE(AudioEvents::IsActiveAnywhere("Loop"));
    AudioEvents::Post("Loop", AudioAction::Stop, a);
    EXPECT_FALSE(AudioEvents::IsActive("Loop", a)) << "one stop ends both instances";
    EXPECT_FALSE(AudioEvents::IsActiveAnywhere("Loop"));
}

// ---- durations from the bank ----------------------------------------------

TEST(AudioEvents, EventWithBankDurationEndsAfterThatMuchUnscaledTime) {
    // The bank maps event names to lengths in seconds.
    ASSERT_TRUE(AudioEvents::LoadBank(Json::parse(R"({"events": {"Door": 0.5, "Hum": 0}})")));
    Time::SetTimeScale(0); // game time stands still; the sound does not
    GameObject* a = GameObject::Create("a");
    AudioEvents::Post("Door", AudioAction::Play, a);
    AudioEvents::Post("Hum", AudioAction::Play, a);
    RunFrames(29); // 0.483 s
    EXPECT_TRUE(AudioEvents::IsActive("Door", a));
    RunFrames(1); // 0.5 s
    EXPECT_FALSE(AudioEvents::IsActive("Door", a));
    EXPECT_FALSE(AudioEvents::IsActiveAnywhere("Door"));
    EXPECT_TRUE(AudioEvents::IsActive("Hum", a)) << "a zero duration plays until stopped";
    EXPECT_FLOAT_EQ(AudioEvents::EventDuration("Door"), 0.5f);
    // An event the bank does not list reports zero, the same as one listed with zero.
    EXPECT_FLOAT_EQ(AudioEvents::EventDuration("Unlisted"), 0.0f);
}

// IsActive holds while at least one instance is running. The first play covers 0 to 0.5 s and the
// second 0.25 to 0.75 s, so after 35 frames the second alone keeps the event active, and after 45
// frames nothing does.
TEST(AudioEvents, EachPlayOfATimedEventRunsItsOwnLength) {
    AudioEvents::LoadBank(Json::parse(R"({"events": {"Door": 0.5}})"));
    AudioEvents::Post("Door");
    RunFrames(15);
    AudioEvents::Post("Door"); // second instance from 0.25 s to 0.75 s
    RunFrames(20);             // 0.583 s: the first is over
    EXPECT_TRUE(AudioEvents::IsActive("Door"));
    RunFrames(10); // 0.75 s
    EXPECT_FALSE(AudioEvents::IsActive("Door"));
}

TEST(AudioEvents, BankResourceIsReadOnFirstPost) {
    // The path must be set before the first post, since that post is what loads the bank from the
    // assets folder; no LoadBank call is made here.
    Folders::SetAssetsPath(std::string(TEST_FIXTURES_DIR) + "/assets");
    AudioEvents::Post("Play_Chime");
    AudioEvents::Post("Play_Ambience");
    EXPECT_FLOAT_EQ(AudioEvents::EventDuration("Play_Chime"), 0.25f);
    // 15 frames are 0.25 s, exactly the length the bank gives the chime.
    RunFrames(15);
    EXPECT_FALSE(AudioEvents::IsActive("Play_Chime"));
    EXPECT_TRUE(AudioEvents::IsActive("Play_Ambience"));
}

TEST(AudioEvents, WithoutABankNothingIsLoggedAndNothingEnds) {
    Folders::SetAssetsPath(std::string(TEST_FIXTURES_DIR) + "/no-such-assets");
    // Capturing starts before the post, so anything logged while looking for the bank would be
    // caught as well.
    LogCapture log;
    AudioEvents::Post("Play_Chime");
    RunFrames(600);
    EXPECT_TRUE(AudioEvents::IsActive("Play_Chime"));
    EXPECT_TRUE(log.Entries().empty());
}

TEST(AudioEvents, MalformedBankIsRefusedAndKeepsTheOldDurations) {
    ASSERT_TRUE(AudioEvents::LoadBank(Json::parse(R"({"events": {"Door": 0.5}})")));
    LogCapture log;
    // The inputs are a top level that is no object, a missing "events" key, a length that is text,
    // a negative length and one too large for a float. In the fourth, "Door": 1 is valid by
    // itself, but "Gate": -2 spoils the bank and Door must stay at 0.5, so a bank is taken whole
    // or not at all.
    for (const char* bad : {R"([1, 2])", R"({"durations": {}})", R"({"events": {"Door": "long"}})",
                            R"({"events": {"Door": 1, "Gate": -2}})", R"({"events": {"Door": 1e300}})"}) {
        EXPECT_FALSE(AudioEvents::LoadBank(Json::parse(bad))) << bad;
        EXPECT_FLOAT_EQ(AudioEvents::EventDuration("Door"), 0.5f) << bad;
    }
    // One error for each of the five refused banks.
    EXPECT_EQ(log.Count(LogLevel::Error), 5u);
}

// ---- events without a duration ----------------------------------------------

// Long frames, so that minutes pass in a few of them (one fixed step each).
void LongFrames(int n, float seconds) {
    // Both settings have to match the frame: the maximum so that the frame is not cut short, the
    // fixed step so that minutes of time do not turn into a long run of small fixed steps. They
    // stay in force after the call.
    Time::SetMaximumDeltaTime(seconds);
    Time::SetFixedDeltaTime(seconds);
    World::Get().RunFrames(n, seconds);
}

// Two taps start at time 0, one global and one on the object, and both still run one second before
// the limit. A second tap on the object starts there, so when the limit is reached the first two
// end and this one goes on.
TEST(AudioEvents, AnEventWithoutADurationEndsAtTheLimitWhenNobodyStopsIt) {
    const float limit = static_cast<float>(AudioEvents::kUntimedLimitSeconds);
    GameObject* a = GameObject::Create("a");
    AudioEvents::Post("Tap");
    AudioEvents::Post("Tap", AudioAction::Play, a);
    LongFrames(1, limit - 1.0f);
    EXPECT_TRUE(AudioEvents::IsActive("Tap"));
    EXPECT_TRUE(AudioEvents::IsActive("Tap", a));
    AudioEvents::Post("Tap", AudioAction::Play, a); // a second tap starts its own limit
    LongFrames(1, 1.0f);
    EXPECT_FALSE(AudioEvents::IsActive("Tap")) << "over the limit";
    EXPECT_TRUE(AudioEvents::IsActive("Tap", a)) << "the second tap";
    // Ended instances are dropped by the check at the start of a frame, so one more frame has to
    // run before they are counted.
    RunFrames(1);
    EXPECT_EQ(AudioEvents::instanceCount(), 1u) << "the ended instance is gone, not only inactive";
}

// Posts for twice the limit, so that in the second half old instances must leave as new ones
// arrive. If the limit were 4 s, eight posts would be made but at most five instances held at
// once.
TEST(AudioEvents, ATapEveryFrameKeepsTheSetWithinTheLimit) {
    // One untimed post a second for twice the limit.
    const int perLimit = static_cast<int>(AudioEvents::kUntimedLimitSeconds);
    std::size_t most = 0;
    for (int i = 0; i < 2 * perLimit; ++i) {
        AudioEvents::Post("User/Tap");
        LongFrames(1, 1.0f);
        most = std::max(most, AudioEvents::instanceCount());
    }
    // The extra one allows for an instance that has reached its limit but has not been swept out
    // yet.
    EXPECT_LE(most, static_cast<std::size_t>(perLimit + 1));
    EXPECT_TRUE(AudioEvents::IsActive("User/Tap"));
}

TEST(AudioEvents, StoppedAndOrphanedEventsLeaveTheSet) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    // Three rounds on a, b and the global emitter make nine instances, and each step below removes
    // one owner's three.
    for (int i = 0; i < 3; ++i) {
        AudioEvents::Post("Loop", AudioAction::Play, a);
        AudioEvents::Post("Loop", AudioAction::Play, b);
        AudioEvents::Post("Loop");
    }
    EXPECT_EQ(AudioEvents::instanceCount(), 9u);
    // Without an object, Stop takes the three global instances, and the count drops at once with
    // no frame in between.
    AudioEvents::Post("Loop", AudioAction::Stop);
    EXPECT_EQ(AudioEvents::instanceCount(), 6u);
    Destroy(a);
    // Two frames are needed: the object is destroyed at the end of the first, and the check at the
    // start of the second drops its instances.
    RunFrames(2);
    EXPECT_EQ(AudioEvents::instanceCount(), 3u);
    AudioEvents::Post("", AudioAction::StopAll, b);
    EXPECT_EQ(AudioEvents::instanceCount(), 0u);
}

// ---- parameters --------------------------------------------------------------

TEST(AudioEvents, ParametersPerObjectFallBackToTheGlobalValue) {
    // A lookup tries the object's own value first, then the global one, and gives nullopt when
    // neither is set.
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    EXPECT_EQ(AudioEvents::GetParameter("Speed"), std::nullopt);
    AudioEvents::SetParameter("Speed", 3.0f, a);
    EXPECT_EQ(AudioEvents::GetParameter("Speed"), std::nullopt) << "an object's value is not global";
    EXPECT_EQ(AudioEvents::GetParameter("Speed", b), std::nullopt);
    AudioEvents::SetParameter("Speed", 1.0f);
    // The object's own 3 still wins although a global value was set later; b has none and gets the
    // global 1.
    EXPECT_EQ(AudioEvents::GetParameter("Speed", a), 3.0f);
    EXPECT_EQ(AudioEvents::GetParameter("Speed", b), 1.0f);
    EXPECT_EQ(AudioEvents::GetParameter("Speed"), 1.0f);
    AudioEvents::SetParameter("Speed", 5.0f, a);
    EXPECT_EQ(AudioEvents::GetParameter("Speed", a), 5.0f);
    EXPECT_EQ(AudioEvents::GetParameter("Depth", a), std::nullopt);
}

// ---- destroyed objects ------------------------------------------------------

struct GoneListener : AudioBackend {
    // Kept as a list rather than a flag, so that a second notice for the same object would show.
    std::vector<int> gone;
    void Post(const std::string&, AudioAction, const GameObject*) override {}
    void SetParameter(const std::string&, float, const GameObject*) override {}
    void ObjectGone(int id) override { gone.push_back(id); }
};

// Plays one more event while its object is being destroyed.
struct PlaysOnDestroy : Behaviour {
    void OnDestroy() override { AudioEvents::Post("Crash", AudioAction::Play, gameObject()); }
};

// Follows one object through its destruction. Its events stop counting as active as soon as it is
// destroyed, at the end of the first frame, but the back end hears of it a frame later and just
// once. The same event on another object must go on untouched.
TEST(AudioEvents, DestroyedObjectsEventsAndParametersAreGone) {
    auto listener = std::make_shared<GoneListener>();
    AudioEvents::SetBackend(listener);
    GameObject* a = GameObject::Create("a");
    GameObject* keep = GameObject::Create("keep");
    a->AddComponent<PlaysOnDestroy>();
    // Read before Destroy, because the object is gone by the time its id is compared.
    const int id = a->GetInstanceID();

    AudioEvents::Post("Engine", AudioAction::Play, a);
    AudioEvents::SetParameter("Rpm", 900.0f, a);
    AudioEvents::Post("Engine", AudioAction::Play, keep);
    Destroy(a);
    RunFrames(1); // destroyed at the end of this frame
    EXPECT_FALSE(AudioEvents::IsActiveAnywhere("Crash")) << "what the object played last went with it";
    EXPECT_TRUE(AudioEvents::IsActiveAnywhere("Engine"));
    EXPECT_TRUE(AudioEvents::IsActive("Engine", keep));
    EXPECT_TRUE(listener->gone.empty()) << "the check runs at the start of a frame";
    RunFrames(1);
    EXPECT_EQ(listener->gone, std::vector<int>{id});
    RunFrames(1);
    EXPECT_EQ(listener->gone, std::vector<int>{id}) << "told once";
    // With the other object's instance stopped too, nothing is left, which shows that the
    // destroyed object's "Engine" has gone as well.
    AudioEvents::Post("", AudioAction::StopAll, keep);
    EXPECT_FALSE(AudioEvents::IsActiveAnywhere("Engine"));
}

// No frame runs between the destruction and the check, so the answer cannot depend on the check
// made each frame.
TEST(AudioEvents, ImmediateDestroyEndsEventsAtOnce) {
    GameObject* a = GameObject::Create("a");
    AudioEvents::Post("Engine", AudioAction::Play, a);
    DestroyImmediate(a);
    EXPECT_FALSE(AudioEvents::IsActiveAnywhere("Engine"));
}

// ---- the recording back end ---------------------------------------------------

TEST(AudioEvents, RecorderKeepsEveryCallInOrderWithObjectAndFrame) {
    GameObject* a = GameObject::Create("a");
    const int id = a->GetInstanceID();
    AudioEvents::Post("Step", AudioAction::Play, a);
    RunFrames(1);
    AudioEvents::SetParameter("Speed", 0.5f);
    AudioEvents::Post("Step", AudioAction::Stop, a);
    RunFrames(2);
    AudioEvents::Post("", AudioAction::StopAll);
    AudioEvents::SetParameter("Speed", 2.0f, a);

    using K = AudioCall::Kind;
    // Each row holds kind, name, action, value, object id and frame number. Parameter rows carry
    // Play and post rows carry 0 in the field they do not use, and id 0 means no object. The
    // frames read 0, 1, 1, 3, 3 because one frame and then two more ran between the calls.
    const std::deque<AudioCall> expected{
        {K::Post, "Step", AudioAction::Play, 0.0f, id, 0},
        {K::SetParameter, "Speed", AudioAction::Play, 0.5f, 0, 1},
        {K::Post, "Step", AudioAction::Stop, 0.0f, id, 1},
        {K::Post, "", AudioAction::StopAll, 0.0f, 0, 3},
        {K::SetParameter, "Speed", AudioAction::Play, 2.0f, id, 3},
    };
    EXPECT_EQ(AudioEvents::Recorded(), expected);
    AudioEvents::ClearRecord();
    EXPECT_TRUE(AudioEvents::Recorded().empty());
    AudioEvents::Post("Next");
    EXPECT_EQ(AudioEvents::Recorded().size(), 1u);
}

TEST(AudioEvents, RecorderKeepsTheLatestCallsWithinItsWindow) {
    const std::size_t window = RecordingAudioBackend::kKeptCalls;
    // Values count up from 0, so each kept call shows its place: after window + 5 calls, 0 to 4
    // have been dropped and the front holds 5.
    for (std::size_t i = 0; i < window + 5; ++i) AudioEvents::SetParameter("Step", static_cast<float>(i));
    const auto& calls = AudioEvents::Recorded();
    ASSERT_EQ(calls.size(), window);
    EXPECT_EQ(calls.front().value, 5.0f) << "the oldest five went";
    EXPECT_EQ(calls.back().value, static_cast<float>(window + 4));
    AudioEvents::ClearRecord();
    EXPECT_TRUE(AudioEvents::Recorded().empty());
}

// Counts calls and plays nothing. It can leave out ObjectGone because AudioBackend has a default
// for it.
struct CountingBackend : AudioBackend {
    int posts = 0, parameters = 0;
    void Post(const std::string&, AudioAction, const GameObject*) override { ++posts; }
    void SetParameter(const std::string&, float, const GameObject*) override { ++parameters; }
};

// The active set belongs to AudioEvents and not to the back end, so IsActive works even with one
// that only counts. The recorder gets nothing while another back end is in place, and after the
// switch the old one hears no more.
TEST(AudioEvents, AnotherBackendHearsTheCallsAndTheActiveSetStillWorks) {
    auto backend = std::make_shared<CountingBackend>();
    AudioEvents::SetBackend(backend);
    AudioEvents::Post("Step");
    AudioEvents::SetParameter("Speed", 1.0f);
    EXPECT_EQ(backend->posts, 1);
    EXPECT_EQ(backend->parameters, 1);
    EXPECT_TRUE(AudioEvents::IsActive("Step"));
    EXPECT_TRUE(AudioEvents::Recorded().empty());

    AudioEvents::SetBackend(nullptr);
    AudioEvents::Post("Step", AudioAction::Stop);
    EXPECT_EQ(AudioEvents::Recorded().size(), 1u) << "null brings back a recorder";
    EXPECT_EQ(backend->posts, 1);
}

// Moves the bank, the active set, a parameter, the manager flag and the record away from their
// starting values first, so that each check after Reset proves something was really cleared.
TEST(AudioEvents, ResetForgetsEverything) {
    AudioEvents::LoadBank(Json::parse(R"({"events": {"Door": 0.5}})"));
    AudioEvents::Post("Loop");
    AudioEvents::SetParameter("Speed", 1.0f);
    AudioEvents::SetAudioManagerPresent(false);
    EXPECT_FALSE(AudioEvents::HasAudioManager());
    AudioEvents::Reset();
    EXPECT_TRUE(AudioEvents::HasAudioManager());
    EXPECT_FALSE(AudioEvents::IsActive("Loop"));
    EXPECT_EQ(AudioEvents::GetParameter("Speed"), std::nullopt);
    EXPECT_FLOAT_EQ(AudioEvents::EventDuration("Door"), 0.0f);
    EXPECT_TRUE(AudioEvents::Recorded().empty());
}

} // namespace

// Both kinds of post reach the recorder with their own payload, a number in value or a name in
// switchValue, but add no instance to the active set. A volume posted without an object is
// recorded with id 0.
TEST(AudioEvents, VolumeAndSwitchPostsCarryTheirValueAndStartNothing) {
    GameObject* owner = GameObject::Create("Owner");
    AudioEvents::PostVolume("Global/Music", 0.25f);
    AudioEvents::PostSwitch("Amb/Forest", "Night", owner);
    const auto& calls = AudioEvents::Recorded();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].action, AudioAction::SetVolume);
    EXPECT_EQ(calls[0].value, 0.25f);
    EXPECT_EQ(calls[0].objectId, 0);
    EXPECT_EQ(calls[1].action, AudioAction::SetSwitch);
    EXPECT_EQ(calls[1].switchValue, "Night");
    EXPECT_EQ(calls[1].objectId, owner->GetInstanceID());
    EXPECT_FALSE(AudioEvents::IsActiveAnywhere("Global/Music"));
    EXPECT_FALSE(AudioEvents::IsActiveAnywhere("Amb/Forest"));
}
