// The storyteller's talk cycle, fade-out and head look, its text pages and
// the calls it makes by name.
#include <gtest/gtest.h>

#include <cmath>

#include "StoryProbe.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/actions/TriggerAction.h"
#include "game/actions/TriggerableActionSequence.h"
#include "game/character/CharacterLocomotion.h"
#include "game/movers/AutoInterp.h"
#include "game/nav/NavManager.h"
#include "engine/scene/DelayedCalls.h"
#include "game/audio/SceneAudio.h"
#include "game/scene/GameScene.h"
#include "game/ui/UIText.h"
#include "game/storyteller/Storyteller.h"
#include "game/storyteller/StorytellerContent.h"
#include "game/triggers/ProximityTrigger.h"

using eng::GameObject;
using eng::Vector3;

namespace {

void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) eng::World::Get().RunFrame(1.0f / 60.0f);
}

// A sequence whose one step calls Mark on the returned probe.
TriggerableActionSequence* CountingSequence(const char* name, StoryProbe*& probe) {
    // Probe and sequence share one object, which is also the step's target. The step finds the
    // method through the two strings, so they must match the names under which the probe is
    // registered.
    GameObject* go = GameObject::Create(name);
    probe = go->AddComponent<StoryProbe>();
    auto* seq = go->AddComponent<TriggerableActionSequence>();
    TriggerAction step;
    step.type = TriggerAction::Type::TriggerableAction;
    step.target = go;
    step.componentType = "StoryProbe";
    step.methodName = "Mark";
    seq->actions.actions.push_back(step);
    return seq;
}

// Steps the routine directly without running world frames, so a wait of one frame costs just one
// step. A routine that never finishes would hang the test here.
void RunToEnd(eng::Routine r) {
    while (!r.Done()) r.Step();
}

class StorytellerTest : public ::testing::Test {
protected:
    // The scene root is created without audio on purpose: tests that need the ambience swap add it
    // themselves, and the first test relies on its absence. Separate probes for the two sequences
    // let their calls be counted apart.
    void SetUp() override {
        GameObject::Create("GameScene")->AddComponent<GameScene>();
        teller = GameObject::Create("Storyteller")->AddComponent<Storyteller>();
        teller->afterTalked = CountingSequence("AfterTalked", talked);
        teller->afterFirstTalked = CountingSequence("AfterFirstTalked", firstTalked);
        teller->speechBubbleInterp = GameObject::Create("Bubble")->AddComponent<AutoInterp>();
        teller->fadeoutInterp = GameObject::Create("Figure")->AddComponent<AutoInterp>();
    }
    Storyteller* teller = nullptr;
    StoryProbe* talked = nullptr;
    StoryProbe* firstTalked = nullptr;
};

} // namespace

TEST_F(StorytellerTest, EveryTalkRunsItsSequenceButTheFirstTalkOnlyOnce) {
    eng::LogCapture capture;
    // The second round is the one that matters: the general sequence must count up to 2 while the
    // first-talk sequence stays at 1.
    for (int talk = 1; talk <= 2; ++talk) {
        teller->TalkStarted();
        eng::Routine ended = teller->TalkEnded();
        ended.Step();
        EXPECT_EQ(talked->marks, talk) << "in its first step";
        EXPECT_FALSE(ended.Done()) << "it ends a frame later";
        // The half-run routine is moved in and finished, so the next talk does not start while
        // this one is still open.
        RunToEnd(std::move(ended));
    }
    EXPECT_EQ(firstTalked->marks, 1);
    EXPECT_TRUE(teller->_triggered);
    // Without audio on the scene root the ambience swap is reported, not done.
    EXPECT_TRUE(capture.Contains(eng::LogLevel::Error, "SceneAudio.BeginStorytellerAmbience"));
    EXPECT_TRUE(capture.Contains(eng::LogLevel::Error, "SceneAudio.EndStorytellerAmbience"));
}

TEST_F(StorytellerTest, TalkingSwapsTheSceneAudioToTheStorytellerAndBack) {
    eng::LogCapture capture;
    // Added to the scene root's own object, where the storyteller looks for it.
    auto* audio = GameScene::instance()->gameObject()->AddComponent<SceneAudio>();
    teller->TalkStarted();
    // The swap is a delayed call, and no world frame runs in this test, so it is checked while
    // still pending.
    EXPECT_TRUE(eng::DelayedCalls::IsInvoking(*audio, "PlayStoryteller"));
    RunToEnd(teller->TalkEnded());
    EXPECT_TRUE(eng::DelayedCalls::IsInvoking(*audio, "PlayAmbience"));
    EXPECT_EQ(capture.Count(eng::LogLevel::Error), 0u);
}

TEST_F(StorytellerTest, ARestoreFinishesTheTalkInItsFirstStep) {
    // Fast-forwarding lasts as long as this object lives, here until the end of the test. Under it
    // the first step also completes the routine, which normally takes one more.
    TriggerAction::FastForwardScope restoring;
    eng::Routine ended = teller->TalkEnded();
    ended.Step();
    EXPECT_TRUE(ended.Done());
    EXPECT_EQ(firstTalked->marks, 1);
}

TEST_F(StorytellerTest, TheBubbleWithdrawsOnlyBeforeTheFirstTalk) {
    teller->TalkStarted();
    EXPECT_TRUE(teller->speechBubbleInterp->reverting);
    // Reset by hand, so that a second withdrawal would turn the flag on again and be noticed.
    teller->speechBubbleInterp->reverting = false;
    RunToEnd(teller->TalkEnded());
    teller->TalkStarted();
    EXPECT_FALSE(teller->speechBubbleInterp->reverting) << "already withdrawn: left alone";
    // After a talk the fade leaves the bubble alone too and reverts just the figure.
    teller->FadeOutStoryteller();
    EXPECT_FALSE(teller->speechBubbleInterp->reverting);
    EXPECT_TRUE(teller->fadeoutInterp->reverting);
}

TEST_F(StorytellerTest, FadingOutKillsTheTriggerAndStopsTheParticles) {
    GameObject* triggerObject = GameObject::Create("Trigger");
    teller->trigger = triggerObject->AddComponent<ProximityTrigger>();
    // Starts out able to fire repeatedly, so the fade has to switch that off as well as mark the
    // enter and exit sides as spent.
    teller->trigger->isMultiTrigger = true;
    auto* ps = GameObject::Create("Sparkles")->AddComponent<eng::ParticleSystem>();
    ps->Play();
    teller->storytellerParticles = ps;
    teller->FadeOutStoryteller();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(teller->trigger->isMultiTrigger);
    EXPECT_TRUE(teller->trigger->triggered());
    EXPECT_TRUE(teller->trigger->exitTriggered());
    EXPECT_TRUE(teller->fadeoutInterp->reverting);
    EXPECT_TRUE(teller->speechBubbleInterp->reverting) << "never talked to: the bubble goes too";
}

// Outside real space the target is brought to the eye's height. Close to the eye's vertical her
// position is simply flattened; far away it slides along the viewing direction, and k goes from 0
// to 1 between the two.
TEST(StorytellerLook, TheTargetSlidesToTheEyesHeightAlongTheView) {
    const Vector3 eye(0, 2, 0);
    // Points 45 degrees downwards, with y and z parts of 0.7071 in size. For the far case t = (0 -
    // 2) / -0.7071 = 2.83, and h - f t moves the head from (4, 0, 0) to (4, 2, -2).
    const Vector3 down = eng::math::Normalized(Vector3(0, -1, 1));
    struct Case {
        const char* name;
        Vector3 head, forward;
        bool realSpace;
        Vector3 expected;
    } cases[] = {
        {"real space", {1, 0, 1}, down, true, {1, 0, 1}},
        {"straight below the eye: k is 0, flattened", {0, 0, 0}, down, false, {0, 2, 0}},
        // Far away (k = 1): h - f t, with t = (h.y - e.y) / f.y lifting it along the view.
        {"far: on the sight line", {4, 0, 0}, down, false, {4, 2, -2}},
        // A level camera has no sight line to slide along: her flattened position.
        {"level camera", {4, 0, 0}, {0, 0, 1}, false, {4, 2, 0}},
    };
    for (const Case& c : cases) {
        const Vector3 got = Storyteller::LookTarget(eye, c.head, c.forward, c.realSpace);
        // The level camera has f.y = 0, which would make t a division by zero, so this catches an
        // infinite or undefined result under the name of its case.
        EXPECT_TRUE(std::isfinite(got.x) && std::isfinite(got.y) && std::isfinite(got.z)) << c.name;
        EXPECT_NEAR(eng::math::Distance(got, c.expected), 0.0f, 1e-4f) << c.name;
    }
}

TEST(StorytellerLook, WithNoAngleToTurnTheModelKeepsItsStartFacingAndALevelCameraStaysFinite) {
    auto* nav = GameObject::Create("NavManager")->AddComponent<NavManager>();
    GameObject::Create("GameScene")->AddComponent<GameScene>()->sceneNavManager = nav;
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<eng::Camera>();  // looking level along +z
    GameObject* heroine = GameObject::Create("Player");
    GameObject* head = GameObject::Create("Head");
    head->transform()->SetParent(heroine->transform());
    // Her head is at height 1 while the camera stays at 0, so the look target has to be flattened
    // before it can match the direction expected below.
    head->transform()->SetPosition({5, 1, 3});
    heroine->AddComponent<CharacterLocomotion>()->HeadBone = head->transform();
    GameScene::instance()->SetPlayer(heroine);

    // A limit of 0 allows no turn at all, while 360 allows a turn of any size.
    for (float limit : {0.0f, 360.0f}) {
        auto* teller = GameObject::Create("Storyteller")->AddComponent<Storyteller>();
        GameObject* model = GameObject::Create("Head model");
        model->transform()->SetParent(teller->transform());
        model->transform()->SetRotation(eng::math::Euler(90, 0, 0));  // its -up faces -z... turned
        // The model faces along its negative up axis rather than its forward one, so this is the
        // axis to compare before and after.
        const Vector3 startFacing = -model->transform()->up();
        teller->model = model->transform();
        teller->lookAtAngleLimit = limit;
        // One second of frames gives the easing time to settle.
        Frames(60);
        const Vector3 facing = -model->transform()->up();
        EXPECT_TRUE(std::isfinite(facing.x) && std::isfinite(facing.y) && std::isfinite(facing.z)) << limit;
        if (limit == 0.0f) {
            EXPECT_NEAR(eng::math::Distance(facing, startFacing), 0.0f, 1e-3f);
        } else {
            // The level camera at height 0 flattens the head's (5, 1, 3) to (5, 0, 3). From the
            // start along -z that is a turn of about 121 degrees.
            const Vector3 toHer = eng::math::Normalized(Vector3(5, 0, 3) - Vector3(0, 0, 0));
            EXPECT_NEAR(eng::math::Angle(facing, toHer), 0.0f, 1.0f) << "eased round to face her";
        }
        // The old teller is destroyed and a frame is run before the next round, so two of them are
        // not turning models side by side.
        eng::Destroy(teller->gameObject());
        Frames();
    }
}

namespace {

class PageTest : public ::testing::Test {
protected:
    // No frame runs here, so the page has not started yet and each test can still set its texts
    // and options first. The two sequences count into separate probes, which shows whether a press
    // went on or left.
    void SetUp() override {
        page = GameObject::Create("Page")->AddComponent<StorytellerContent>();
        text = GameObject::Create("Text")->AddComponent<UIText>();
        page->uiText = text;
        page->nextSequence = CountingSequence("Next", next);
        page->exitSequence = CountingSequence("Exit", exit);
    }
    StorytellerContent* page = nullptr;
    UIText* text = nullptr;
    StoryProbe* next = nullptr;
    StoryProbe* exit = nullptr;
};

} // namespace

TEST_F(PageTest, PagesThroughItsTextsAndStaysOnTheLast) {
    page->screenTexts = {"one", "two", "three"};
    page->UseFirstText();
    EXPECT_EQ(text->text(), "one");
    // A press runs the next sequence but does not turn the page: the text after it is still "two",
    // not "three", once UseNextText has been called.
    page->ButtonPressed();
    EXPECT_EQ(next->marks, 1);
    page->UseNextText();
    EXPECT_EQ(text->text(), "two");
    page->UseNextText();
    EXPECT_EQ(page->_currentTextIdx, 2);
    page->ButtonPressed();
    EXPECT_EQ(next->marks, 1) << "the last text leaves";
    EXPECT_EQ(exit->marks, 1);
    // Index 2 is the last of three texts, so a further call must leave both the index and the
    // shown text as they are.
    page->UseNextText();  // past the end
    EXPECT_EQ(page->_currentTextIdx, 2);
    EXPECT_EQ(text->text(), "three");
}

TEST_F(PageTest, OneTextOrNoneMakesTheFirstPressTheLast) {
    for (std::vector<std::string> texts : {std::vector<std::string>{"only"}, std::vector<std::string>{}}) {
        // Cleared on each round, because the empty list writes no text and would otherwise still
        // show "only" from the round before.
        text->SetText("");
        page->screenTexts = texts;
        page->UseFirstText();
        page->UseNextText();
        page->ButtonPressed();
        EXPECT_EQ(page->_currentTextIdx, 0);
        EXPECT_EQ(text->text(), texts.empty() ? "" : "only");
    }
    EXPECT_EQ(next->marks, 0);
    // The probes are not reset between rounds, so 2 means one exit for the single text and one for
    // the empty list.
    EXPECT_EQ(exit->marks, 2);
}

TEST_F(PageTest, ShowsTheFirstTextAtStartWhenAskedAndFindsTheStoryteller) {
    // Not assigned to the page anywhere, so the page has to find it in the scene by itself when it
    // starts.
    auto* teller = GameObject::Create("Storyteller")->AddComponent<Storyteller>();
    page->screenTexts = {"hello"};
    page->setOnStartUp = true;
    Frames();
    EXPECT_EQ(text->text(), "hello");
    EXPECT_EQ(page->_storyteller.get(), teller);
}
