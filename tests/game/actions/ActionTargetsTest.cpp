// The small components whose job is to be action targets or to start
// sequences, the curve holder, and the real-time clip player.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "ActionProbe.h"
#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/actions/AnimationCurveDefinition.h"
#include "game/actions/LayerChanger.h"
#include "game/actions/LevelIntroSelector.h"
#include "game/actions/RealTimeAnimation.h"
#include "game/actions/SceneEventListener.h"
#include "game/actions/TriggerableActionSequence.h"
#include "game/scene/GameScene.h"

namespace {

using eng::GameObject;
using Strings = std::vector<std::string>;

// Builds a step that calls Mark on a probe living on an object of its own. Component and method
// are named by string, so renaming either on the probe would still compile and only fail when the
// step runs. In the log the object's name comes first, then the count of frames run so far, as in
// "heard@1".
TriggerAction Mark(const std::string& probeName) {
    GameObject* go = GameObject::Create(probeName);
    go->AddComponent<ActionProbe>();
    TriggerAction a;
    a.target = go;
    a.componentType = "ActionProbe";
    a.methodName = "Mark";
    return a;
}

// The build callback adds nothing and reports success, so the scene comes up empty under the
// wanted name. A failed ASSERT in here ends only this helper; the calling test is marked failed
// but runs on.
void EnterScene(const std::string& name) {
    ASSERT_TRUE(eng::World::Get().ChangeSceneNow(name, [](eng::Scene&) { return true; }));
}

class ActionTargetsTest : public ::testing::Test {
protected:
    // The probe log is shared by all probes and outlives a test, so entries left by an earlier
    // test would break the exact list comparisons below.
    void SetUp() override { ActionProbe::Log().clear(); }
};

// ---- scene event listener -----------------------------------------------------------------------------

TEST_F(ActionTargetsTest, AListenerRunsItsSequenceEveryTimeItsEventIsSent) {
    auto* root = GameObject::Create("Root")->AddComponent<GameScene>();
    auto* listener = GameObject::Create("Listener")->AddComponent<SceneEventListener>();
    EXPECT_EQ(listener->eventName, SceneEvent::QuitLevel);
    // The event has to be chosen before the first frame, because that is when the listener picks
    // the handler it subscribes to.
    listener->eventName = SceneEvent::DisableInput;
    listener->actions.actions = {Mark("heard")};
    eng::World::Get().RunFrame(1.0f / 60); // it subscribes when it starts

    // One frame has run, so this send logs "heard@1"; the EnableInput send must add nothing, and
    // the send after the second frame logs "heard@2". No frame follows the last send, so the step
    // has to run inside Send itself.
    root->GetEventHandler(SceneEvent::DisableInput)->Send();
    root->GetEventHandler(SceneEvent::EnableInput)->Send();
    eng::World::Get().RunFrame(1.0f / 60);
    root->GetEventHandler(SceneEvent::DisableInput)->Send();
    EXPECT_EQ(ActionProbe::Log(), (Strings{"heard@1", "heard@2"}));
}

TEST_F(ActionTargetsTest, AListenerDestroyedBeforeTheRootHearsNothingMore) {
    auto* root = GameObject::Create("Root")->AddComponent<GameScene>();
    auto* listener = GameObject::Create("Listener")->AddComponent<SceneEventListener>();
    // The event name stays at its default, QuitLevel, so the send below uses the very event this
    // listener subscribed to.
    listener->actions.actions = {Mark("heard")};
    eng::World::Get().RunFrame(1.0f / 60);
    // Destroys the listener on the spot, before the send. A subscription left behind in the root
    // would call into a dead object.
    eng::DestroyImmediate(listener->gameObject());
    root->GetEventHandler(SceneEvent::QuitLevel)->Send(); // the root's own handler still runs
    EXPECT_TRUE(ActionProbe::Log().empty());
}

TEST_F(ActionTargetsTest, AListenerWithoutASceneRootSaysSo) {
    GameObject::Create("Listener")->AddComponent<SceneEventListener>();
    // The capture has to be open before the frame, since the error is logged while the listener
    // starts.
    eng::LogCapture capture;
    eng::World::Get().RunFrame(1.0f / 60);
    EXPECT_TRUE(capture.Contains(eng::LogLevel::Error, "no scene root"));
}

// ---- level intro selector -----------------------------------------------------------------------------

TEST_F(ActionTargetsTest, TheIntroSelectorPicksTheSequenceOfTheLevelsChapter) {
    // Each row gives a scene name and a direction and expects one of the four sequences. All
    // entries end in "@0" because the sequences are triggered directly, without running a frame.
    struct Case {
        const char* scene;
        bool fadeIn;
        const char* expected;
    } cases[] = {
        {"Volcano Export", true, "expansionIn@0"},
        {"Intro Export", true, "normalIn@0"},
        {"Rebuild Export", false, "expansionOut@0"},
        {"Zen Export", false, "normalOut@0"},
        {"Workshop", true, "normalIn@0"}, // outside the catalogue: the main game's
    };
    for (const Case& c : cases) {
        EnterScene(c.scene);
        // The row before left its own entry in the log, and the check below wants exactly one.
        ActionProbe::Log().clear();
        auto make = [](const char* name) {
            // The sequence's object gets a suffix so that its name differs from that of the probe
            // object Mark creates, for instance "normalInSequence" beside "normalIn".
            auto* s = GameObject::Create(std::string(name) + "Sequence")->AddComponent<TriggerableActionSequence>();
            s->actions.actions = {Mark(name)};
            return s;
        };
        auto* selector = GameObject::Create("Selector")->AddComponent<LevelIntroSelector>();
        // All four are filled in for every row, so a wrong choice shows up as the wrong name in
        // the log and not as a missing sequence.
        selector->normalLevelIntroFadeInSequence = make("normalIn");
        selector->expansionLevelIntroFadeInSequence = make("expansionIn");
        selector->normalLevelIntroFadeOutSequence = make("normalOut");
        selector->expansionLevelIntroFadeOutSequence = make("expansionOut");
        if (c.fadeIn) selector->LevelIntroFadeIn();
        else selector->LevelIntroFadeOut();
        EXPECT_EQ(ActionProbe::Log(), (Strings{c.expected})) << c.scene;
    }
}

TEST_F(ActionTargetsTest, AMissingIntroSequenceIsReported) {
    auto* selector = GameObject::Create("Selector")->AddComponent<LevelIntroSelector>();
    eng::LogCapture capture;
    selector->LevelIntroFadeIn();
    EXPECT_TRUE(capture.Contains(eng::LogLevel::Error, "no normal fade-in sequence"));
}

// ---- layer changer ----------------------------------------------------------------------------------

TEST_F(ActionTargetsTest, TheLayerChangerMovesItsTargetToTheNamedLayer) {
    GameObject* piece = GameObject::Create("Piece");
    auto* changer = GameObject::Create("Changer")->AddComponent<LayerChanger>();
    changer->target = piece;
    changer->newLayerName = "Touchable";
    changer->Change();
    EXPECT_EQ(piece->layer(), 8);

    // An unknown name must leave the piece on layer 8, where the first change put it, and the
    // error must quote the name.
    changer->newLayerName = "NoSuchLayer";
    eng::LogCapture capture;
    changer->Change();
    EXPECT_EQ(piece->layer(), 8);
    EXPECT_TRUE(capture.Contains(eng::LogLevel::Error, "NoSuchLayer"));

    changer->target = nullptr;
    changer->Change();
    // The same capture is still open: one error came from the unknown layer name, the second from
    // the null target.
    EXPECT_EQ(capture.Count(eng::LogLevel::Error), 2u);
}

// ---- curves -----------------------------------------------------------------------------------------

eng::AnimationCurve ReadCurve(const eng::Json& j) {
    eng::NoRefsContext ctx;
    eng::AnimationCurve curve;
    eng::FieldCodec<eng::AnimationCurve>::Read(j, curve, ctx);
    return curve;
}

TEST(AnimationCurveDefinitionTest, CurvesReadFromLevelData) {
    // Keys without tangents: straight segments by default.
    auto linear = ReadCurve(eng::Json::parse(R"({"keys": [[0, 0], [1, 2]]})"));
    // A quarter of the way from 0 to 2 on a straight line is 0.25 * 2 = 0.5.
    EXPECT_FLOAT_EQ(linear.Evaluate(0.25f), 0.5f);
    // A bare list of keys; flat tangents ease in and out.
    auto flat = ReadCurve(eng::Json::parse(R"({"keys": [[0, 0], [1, 1]], "tangents": "flat"})"));
    // A cubic with zero slope at both ends follows 3t^2 - 2t^3: about 0.028 at 0.1, well under the
    // straight line, and exactly half at the midpoint.
    EXPECT_LT(flat.Evaluate(0.1f), 0.1f);
    EXPECT_FLOAT_EQ(flat.Evaluate(0.5f), 0.5f);
    auto step = ReadCurve(eng::Json::parse(R"({"keys": [[0, 0], [1, 1]], "tangents": "step"})"));
    // A step segment holds the left key's value, here 0, until the next key is reached.
    EXPECT_FLOAT_EQ(step.Evaluate(0.9f), 0.0f);
    // Overshoot is kept, and keys come in time order whatever their order in the file.
    auto overshoot = ReadCurve(eng::Json::parse(R"([[1, 1, 0, 0], {"time": 0, "value": 0}, [0.7, 1.2]])"));
    // The list mixes three ways to write a key: four numbers, an object and a bare pair. The value
    // 1.2 lies above both end keys and must not be clamped to 1.
    EXPECT_FLOAT_EQ(overshoot.Evaluate(0.7f), 1.2f);
    EXPECT_FLOAT_EQ(overshoot.keys().front().time, 0.0f);
    auto looping = ReadCurve(eng::Json::parse(R"({"keys": [[0, 0], [1, 1]], "postWrapMode": "Loop"})"));
    EXPECT_EQ(looping.postWrapMode, eng::WrapMode::Loop);
}

// In order: no keys at all, a key without a value, a time that is not a number, an unknown tangent
// word, an unknown wrap mode, and data that is neither an object nor a list.
TEST(AnimationCurveDefinitionTest, MalformedCurvesAreLoadErrors) {
    const char* bad[] = {
        R"({"tangents": "flat"})",
        R"({"keys": [[0]]})",
        R"({"keys": [["a", 1]]})",
        R"({"keys": [[0, 0]], "tangents": "wobbly"})",
        R"({"keys": [[0, 0]], "preWrapMode": "Sideways"})",
        R"("curve")",
    };
    for (const char* text : bad) EXPECT_THROW(ReadCurve(eng::Json::parse(text)), eng::LoadError) << text;
}

TEST(AnimationCurveDefinitionTest, AWrittenCurveReadsBackTheSame) {
    // The infinite tangent is the hard part: JSON has no number for infinity, so the writer needs
    // another form that the reader turns back into the same value.
    eng::AnimationCurve curve({{0, 0, 0, 3}, {0.5f, 1.1f, 0, 0}, {1, 1, std::numeric_limits<float>::infinity(), 0}});
    curve.preWrapMode = eng::WrapMode::PingPong;
    eng::NoRefsContext ctx;
    auto again = ReadCurve(eng::FieldCodec<eng::AnimationCurve>::Write(curve, ctx));
    EXPECT_EQ(again.keys(), curve.keys());
    EXPECT_EQ(again.preWrapMode, eng::WrapMode::PingPong);
    // Only the mode before the first key was changed; the other must come back as its default.
    EXPECT_EQ(again.postWrapMode, eng::WrapMode::Clamp);
}

// ---- real-time clips ---------------------------------------------------------------------------------

class RealTimeAnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Real time now advances by the step given to each frame and not by the machine's clock,
        // which makes the exact positions below repeatable.
        eng::Time::UseFrameClock();
        GameObject* go = GameObject::Create("Banner");
        animation = go->AddComponent<eng::Animation>();
        animation->playAutomatically = false;
        realTime = go->AddComponent<RealTimeAnimation>();
        auto clip = std::make_shared<eng::AnimationClip>("Slide");
        // x goes from 0 to 1 in two seconds, so it equals half the real seconds played.
        clip->SetCurve("", "localPosition.x", eng::AnimationCurve::Linear(0, 0, 2, 1));
        realTime->animationClip = eng::Asset<eng::AnimationClip>("Slide", clip);
        eng::World::Get().RunFrame(0.25f); // starts
    }
    float x() const { return realTime->transform()->localPosition().x; }

    eng::Animation* animation = nullptr;
    RealTimeAnimation* realTime = nullptr;
};

TEST_F(RealTimeAnimationTest, PlaysATwoSecondClipInTwoSecondsOfRealTimeWithTimeStopped) {
    eng::Time::SetTimeScale(0);
    realTime->Play();
    EXPECT_TRUE(realTime->isPlaying());
    // Seven frames make 1.75 s, so x is 0.875 and the clip still plays; the eighth reaches 2 s and
    // ends it.
    eng::World::Get().RunFrames(7, 0.25f);
    EXPECT_TRUE(realTime->isPlaying());
    EXPECT_FLOAT_EQ(x(), 0.875f);
    eng::World::Get().RunFrame(0.25f);
    EXPECT_FALSE(realTime->isPlaying());
    EXPECT_FLOAT_EQ(x(), 1.0f);
    eng::World::Get().RunFrames(3, 0.25f);
    EXPECT_FLOAT_EQ(x(), 1.0f); // the end pose stays
    EXPECT_FALSE(animation->isPlaying());
}

// Four frames are one second, so x is 0.5. If the Animation also advanced the clip with game time,
// x would already be 1.
TEST_F(RealTimeAnimationTest, RunningGameTimeDoesNotMoveTheClipASecondTime) {
    realTime->Play();
    eng::World::Get().RunFrames(4, 0.25f);
    EXPECT_FLOAT_EQ(x(), 0.5f);
    eng::World::Get().RunFrames(4, 0.25f);
    EXPECT_FALSE(realTime->isPlaying());
    EXPECT_FLOAT_EQ(x(), 1.0f);
    // The clip plays normally again afterwards, at its own speed.
    animation->Play("Slide");
    eng::World::Get().RunFrames(4, 0.25f);
    EXPECT_FLOAT_EQ(x(), 0.5f);
}

TEST_F(RealTimeAnimationTest, WithoutAnAnimationPlayDoesNothing) {
    auto* bare = GameObject::Create("Bare")->AddComponent<RealTimeAnimation>();
    // The clip is supplied, so the Animation component is the one thing this object lacks.
    bare->animationClip = realTime->animationClip;
    bare->Play();
    EXPECT_FALSE(bare->isPlaying());
}

} // namespace
