// Checkpoints and the in-level progress: what passing a checkpoint stores,
// and how the stored text is restored by replaying the strands' startup
// actions under fast-forward.
//
// The level (its scene is named "Keep Export", so it is Keep) has strand S1
// with C1, C2, C3 and strand S2 with D1, D2. Each checkpoint's startup
// action records its name; C1 is the default checkpoint; the intro records
// "intro"; C3 does not show the intro.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/World.h"
#include "game/actions/TriggerAction.h"
#include "game/camera/CameraLookAtPoint.h"
#include "game/camera/CameraPanController.h"
#include "game/checkpoints/Checkpoint.h"
#include "game/checkpoints/LevelProgress.h"
#include "game/checkpoints/LevelProgressStrand.h"
#include "game/levels/LevelManager.h"
#include "game/scene/GameScene.h"
#include "game/services/Analytics.h"
#include "game/services/RecordingAnalyticsProvider.h"
#include "tests/support/DataFolder.h"

// An action target that notes its label each time it runs (and whether it ran fast-forwarded).
class ReplayProbe : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<ReplayProbe>& t) {
        t.Base<eng::Behaviour>().Field("label", &ReplayProbe::label).Target("Record", &ReplayProbe::Record);
    }
    void Record() { Log().push_back(label + (TriggerAction::FastForward() ? "" : "(live)")); }
    static std::vector<std::string>& Log() {
        static std::vector<std::string> log;
        return log;
    }
    std::string label;
};
ENG_REGISTER_TYPE(ReplayProbe);

namespace {

// A checkpoint object whose startup action records its name, with a look-at point.
std::string CheckpointObject(int id, const char* name, bool showIntro = true) {
    const int probe = id + 1, look = id + 2;
    return R"({"id": )" + std::to_string(id) + R"(, "name": ")" + name + R"(", "components": [
        {"type": "Checkpoint", "startupLookAtPoint": {"ref": )" + std::to_string(look) + R"(},
         "showLevelIntroSequence": )" + (showIntro ? "true" : "false") + R"(,
         "startupActions": {"actions": [{"type": "TriggerableAction", "target": {"ref": )" + std::to_string(probe) +
           R"(}, "componentType": "ReplayProbe", "methodName": "Record"}]}}]},
      {"id": )" + std::to_string(probe) + R"(, "name": "Probe)" + name + R"(", "components": [
        {"type": "ReplayProbe", "label": ")" + name + R"("}]},
      {"id": )" + std::to_string(look) + R"(, "name": "Look)" + name + R"(", "components": [{"type": "CameraLookAtPoint"}]})";
}

std::string KeepLevel() {
    return R"({"objects": [
      {"id": 1, "name": "GameScene", "components": [{"type": "GameScene", "sceneNavManager": {"ref": 2}}],
       "children": [{"id": 2, "name": "NavManager", "components": [{"type": "NavManager"}]}]},
      {"id": 90, "name": "RigParent", "children": [
        {"id": 91, "name": "Main Camera", "tag": "MainCamera", "components": [
          {"type": "Camera", "orthographic": true, "orthographicSize": 10},
          {"type": "CameraPanController", "bounds": {"ref": 92, "component": "CameraPanBounds"},
           "panCurve": {"ref": 93, "component": "AnimationCurveDefinition"}}]},
        {"id": 92, "name": "Bounds", "components": [{"type": "CameraPanBounds", "size": [20, 40]}]}]},
      {"id": 93, "name": "Curve", "components": [{"type": "AnimationCurveDefinition", "curve": [[0, 0], [1, 1]]}]},
      {"id": 3, "name": "Progress", "components": [{"type": "LevelProgress", "defaultCheckpoint": {"ref": 10},
                                                    "levelIntroSequence": {"ref": 5}}]},
      {"id": 5, "name": "Intro", "components": [{"type": "TriggerableActionSequence", "actions": {"actions": [
          {"type": "TriggerableAction", "target": {"ref": 6}, "componentType": "ReplayProbe", "methodName": "Record"}]}}]},
      {"id": 6, "name": "IntroProbe", "components": [{"type": "ReplayProbe", "label": "intro"}]},
      {"id": 7, "name": "S1", "components": [{"type": "LevelProgressStrand",
                                              "checkpoints": [{"ref": 10}, {"ref": 20}, {"ref": 30}]}]},
      {"id": 8, "name": "S2", "components": [{"type": "LevelProgressStrand", "checkpoints": [{"ref": 40}, {"ref": 50}]}]},
      )" + CheckpointObject(10, "C1") + ",\n" + CheckpointObject(20, "C2") + ",\n" + CheckpointObject(30, "C3", false) +
           ",\n" + CheckpointObject(40, "D1") + ",\n" + CheckpointObject(50, "D2") + "\n]}";
}

class CheckpointTest : public ::testing::Test {
protected:
    void SetUp() override {
        ReplayProbe::Log().clear();
        analytics = std::make_shared<RecordingAnalyticsProvider>();
        Analytics::analyticsProviders().push_back(analytics);
        const std::string text = KeepLevel();
        ASSERT_TRUE(eng::World::Get().ChangeSceneNow(
            "Keep Export", [&](eng::Scene& s) { return eng::SceneFile::Build(eng::Json::parse(text), s, "Keep Export"); }));
        eng::World::Get().RunFrame(1.0f / 60);
        ReplayProbe::Log().clear();
    }
    void TearDown() override { ReplayProbe::Log().clear(); }

    static Checkpoint* C(const char* name) { return LevelProgress::FindCheckpointWithName(name); }
    static LevelProgressStrand* S(const char* name) {
        return eng::GameObject::Find(name)->GetComponent<LevelProgressStrand>();
    }
    // Whether the camera rig was last sent to the checkpoint's look-at point.
    static bool LookedAt(const char* checkpoint) {
        auto* look = eng::GameObject::Find(std::string("Look") + checkpoint)->GetComponent<CameraLookAtPoint>();
        auto* rig = eng::GameObject::Find("Main Camera")->GetComponent<CameraPanController>();
        return rig->lookAtPoint() == look;
    }
    static std::string Stored(float* time = nullptr) {
        std::string text;
        float t = 0;
        LevelProgress::SaveGameIO::Load(text, t);
        if (time) *time = t;
        return text;
    }
    static void Store(const std::string& text, float time = 0) { LevelProgress::SaveGameIO::Save(text, time); }
    static std::vector<std::string>& Replayed() { return ReplayProbe::Log(); }

    DataFolder data;
    std::shared_ptr<RecordingAnalyticsProvider> analytics;
};

// ---- storing -----------------------------------------------------------------------------

TEST_F(CheckpointTest, PassingACheckpointStoresTheLevelTheCheckpointAndEachStrandsFurthest) {
    LevelManager::Instance().timeKeeper.DidStartLevel();
    C("C1")->NotifyPassedCheckpoint();
    EXPECT_EQ(Stored(), "Keep:C1:S1=C1");
    eng::World::Get().RunFrames(8, 0.25f);
    C("C2")->NotifyPassedCheckpoint();
    float time = 0;
    EXPECT_EQ(Stored(&time), "Keep:C2:S1=C2");
    EXPECT_FLOAT_EQ(time, 2.0f);
    EXPECT_EQ(analytics->EventNames().back(), "Level_Keep_CP_C2");

    C("D1")->NotifyPassedCheckpoint();
    EXPECT_EQ(Stored(), "Keep:D1:S1=C2:S2=D1");
    // Passing one again stores nothing.
    Store("sentinel:x:y=z");
    C("C2")->NotifyPassedCheckpoint();
    EXPECT_EQ(Stored(), "sentinel:x:y=z");
    EXPECT_TRUE(Replayed().empty()); // passing never runs startup actions
}

TEST_F(CheckpointTest, ACheckpointReachedOutOfOrderIsNotItsStrandsCurrentOne) {
    C("C2")->NotifyPassedCheckpoint();
    EXPECT_EQ(S("S1")->GetCurrentCheckpoint(), nullptr);
    EXPECT_EQ(Stored(), "Keep:C2");
    C("C1")->NotifyPassedCheckpoint();
    EXPECT_EQ(S("S1")->GetCurrentCheckpoint(), C("C2"));
    EXPECT_EQ(S("S1")->GetLastCheckpoint(), C("C1"));
    EXPECT_EQ(Stored(), "Keep:C1:S1=C2");
}

TEST_F(CheckpointTest, UnderFastForwardPassingMarksReachedAndStoresNothing) {
    Store("NONE");
    {
        TriggerAction::FastForwardScope ff;
        C("C1")->NotifyPassedCheckpoint();
        LevelProgress::SaveCheckpoint(C("C1"));
    }
    EXPECT_TRUE(C("C1")->IsReached());
    EXPECT_EQ(Stored(), "NONE");
}

TEST_F(CheckpointTest, ClearingStoresNone) {
    C("C1")->NotifyPassedCheckpoint();
    LevelProgress::ClearProgress();
    float time = 1;
    EXPECT_EQ(Stored(&time), "NONE");
    EXPECT_EQ(time, 0);
    EXPECT_EQ(LevelProgress::GetLastCheckpointLevel(), LevelName::None);
}

TEST_F(CheckpointTest, EndingTheLevelClearsItsStoredProgressAndQuittingKeepsIt) {
    Store("Keep:C2:S1=C2");
    ASSERT_NE(GameScene::instance(), nullptr);
    GameScene::instance()->GetEventHandler(SceneEvent::QuitLevel)->Send();
    EXPECT_EQ(Stored(), "Keep:C2:S1=C2");
    GameScene::instance()->GetEventHandler(SceneEvent::EndLevel)->Send();
    EXPECT_EQ(Stored(), "NONE");
}

// ---- restoring ---------------------------------------------------------------------------

TEST_F(CheckpointTest, RestoringReplaysTheSideStrandsFirstThenTheMainStrandEachActionOnce) {
    Store("Keep:C2:S1=C2:S2=D1", 300);
    EXPECT_EQ(LevelProgress::GetLastCheckpointLevel(), LevelName::Keep);

    Checkpoint* start = LevelProgress::FastForwardLevel();
    EXPECT_EQ(start, C("C2"));
    // D1's state first, then S1 from its first checkpoint; the intro runs live afterwards.
    EXPECT_EQ(Replayed(), (std::vector<std::string>{"D1", "C1", "C2", "intro(live)"}));
    EXPECT_TRUE(C("C1")->IsReached() && C("C2")->IsReached() && C("D1")->IsReached());
    EXPECT_FALSE(C("C3")->IsReached() || C("D2")->IsReached());
    EXPECT_TRUE(LookedAt("C2"));
    EXPECT_FALSE(LookedAt("C1"));
    EXPECT_FLOAT_EQ(LevelManager::Instance().timeKeeper.playTimeSinceLevelStarted(), 300);
    EXPECT_FLOAT_EQ(C("C2")->triggerTime(), 300);
    EXPECT_FALSE(TriggerAction::FastForward());
    EXPECT_EQ(Stored(), "Keep:C2:S1=C2:S2=D1"); // a restore never writes

    // Checkpoints already triggered do not run again.
    S("S1")->FastForwardToCheckpoint(C("C3"));
    EXPECT_EQ(Replayed(), (std::vector<std::string>{"D1", "C1", "C2", "intro(live)", "C3"}));
}

TEST_F(CheckpointTest, ACheckpointThatHidesTheIntroStartsWithoutIt) {
    Store("Keep:C3:S1=C3", 10);
    EXPECT_EQ(LevelProgress::FastForwardLevel(), C("C3"));
    EXPECT_EQ(Replayed(), (std::vector<std::string>{"C1", "C2", "C3"}));
}

TEST_F(CheckpointTest, ProgressOfAnotherLevelStartsAtTheDefaultCheckpointAndIsReplaced) {
    Store("Zen:C2:S1=C2", 50);
    eng::LogCapture log;
    EXPECT_EQ(LevelProgress::FastForwardLevel(), C("C1"));
    EXPECT_EQ(Replayed(), (std::vector<std::string>{"C1", "intro(live)"}));
    EXPECT_EQ(Stored(), "Keep:C1:S1=C1");
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0u);
    EXPECT_EQ(analytics->EventNames().back(), "Level_Keep_CP_C1"); // the default checkpoint counts as passed
}

// A damaged stored text is logged once per fault. A part that cannot be read
// is ignored and the strand it names stays as it is, while the other parts
// restore and the stored text is left for the next checkpoint passed to
// replace. A text that cannot be read as a whole (too few parts, no level),
// or one whose checkpoint cannot be resumed, starts the level at its default
// checkpoint (after replaying the side strands it names) and stores that.
struct DamagedCase {
    const char* name;
    const char* text;
    const char* why;
    const char* start;
    std::vector<std::string> replayed;
    const char* storedAfter; // null: the damaged text stays stored
};
void PrintTo(const DamagedCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class DamagedProgressTest : public CheckpointTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedProgressTest, RestoresWhatReadsAndLogsEachFaultOnce) {
    const DamagedCase& c = GetParam();
    Store(c.text, 77);
    eng::LogCapture log;
    EXPECT_EQ(LevelProgress::FastForwardLevel(), C(c.start));
    EXPECT_EQ(Replayed(), c.replayed);
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, c.why));
    EXPECT_EQ(Stored(), c.storedAfter ? c.storedAfter : c.text);
    EXPECT_FALSE(TriggerAction::FastForward());
}

const std::vector<std::string> kFromTheBeginning{"C1", "intro(live)"};
const std::vector<std::string> kBothStrands{"D1", "C1", "C2", "intro(live)"};
const std::vector<std::string> kMainStrandOnly{"C1", "C2", "intro(live)"};
const std::vector<std::string> kSideStrandThenTheBeginning{"D1", "C1", "intro(live)"};

INSTANTIATE_TEST_SUITE_P(
    Texts, DamagedProgressTest,
    ::testing::Values(
        // Unusable as a whole.
        DamagedCase{"MissingParts", "Keep:C2", "fewer than three parts", "C1", kFromTheBeginning, "Keep:C1:S1=C1"},
        DamagedCase{"NoSeparators", "KeepC2S1=C2", "fewer than three parts", "C1", kFromTheBeginning, "Keep:C1:S1=C1"},
        DamagedCase{"AnUnknownLevel", "Kep:C2:S1=C2", "\"Kep\" is no level", "C1", kFromTheBeginning, "Keep:C1:S1=C1"},
        // One part ignored; the rest restores.
        DamagedCase{"APartWithoutEquals", "Keep:C2:S2=D1:junk:S1=C2", "part \"junk\" is ignored", "C2", kBothStrands,
                    nullptr},
        DamagedCase{"AnEmptyPart", "Keep:C2:S2=D1::S1=C2", "part \"\" is ignored", "C2", kBothStrands, nullptr},
        DamagedCase{"APartWithTwoEquals", "Keep:C2:S2=D1=D2:S1=C2", "not strand=checkpoint", "C2", kMainStrandOnly,
                    nullptr},
        DamagedCase{"AnUnknownStrand", "Keep:C2:S2=D1:S7=D2:S1=C2", "no progress strand \"S7\"", "C2", kBothStrands,
                    nullptr},
        DamagedCase{"AnUnknownCheckpointOfASideStrand", "Keep:C2:S2=D9:S1=C2", "strand \"S2\" has no checkpoint \"D9\"",
                    "C2", kMainStrandOnly, nullptr},
        DamagedCase{"ACheckpointOutsideItsStrand", "Keep:C2:S2=C3:S1=C2", "strand \"S2\" has no checkpoint \"C3\"", "C2",
                    kMainStrandOnly, nullptr},
        DamagedCase{"ATrailingSeparator", "Keep:C2:S1=C2:", "part \"\" is ignored", "C2", kMainStrandOnly, nullptr},
        // The checkpoint cannot be resumed: the named side strands replay, then the level starts at its default.
        DamagedCase{"AnUnknownCheckpoint", "Keep:C9:S2=D1", "no checkpoint \"C9\"", "C1", kSideStrandThenTheBeginning,
                    "Keep:C1:S1=C1:S2=D1"},
        DamagedCase{"NoStrandHoldsTheCheckpoint", "Keep:C2:S2=D1", "no strand it names holds \"C2\"", "C1",
                    kSideStrandThenTheBeginning, "Keep:C1:S1=C1:S2=D1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CheckpointTest, NoStoredProgressStartsAtTheDefaultCheckpoint) {
    eng::LogCapture log;
    EXPECT_EQ(LevelProgress::FastForwardLevel(), C("C1"));
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0u);
    EXPECT_EQ(Stored(), "Keep:C1:S1=C1");
}

TEST(CheckpointAlone, ACheckpointWithoutALookAtPointIsReported) {
    eng::LogCapture log;
    eng::GameObject::Create("Lonely")->AddComponent<Checkpoint>();
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Missing look at point for Lonely"));
}

TEST(CheckpointAlone, ASceneWithoutLevelProgressStartsWithNothing) {
    DataFolder data;
    ASSERT_TRUE(eng::World::Get().ChangeSceneNow("Keep Export", [](eng::Scene&) { return true; }));
    LevelProgress::SaveGameIO::Save("Keep:C2:S1=C2", 3);
    eng::LogCapture log;
    EXPECT_EQ(LevelProgress::FastForwardLevel(), nullptr);
}

} // namespace
