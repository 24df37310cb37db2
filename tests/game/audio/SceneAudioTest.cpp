// Scene ambience and level music: the automatic ambience, the storyteller's
// swap, crow footsteps, the progress fade, ducking, the mute switches and
// the small senders.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/AudioEventListener.h"
#include "engine/audio/AudioEventParameter.h"
#include "engine/audio/AudioEvents.h"
#include "engine/audio/AudioListener.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/time/Time.h"
#include "game/actions/TriggerAction.h"
#include "game/audio/AmbienceFader.h"
#include "game/audio/AmbienceProgressChanger.h"
#include "game/audio/AnimationAudioEventController.h"
#include "game/audio/AudioEventNames.h"
#include "game/audio/AudioEventSender.h"
#include "game/audio/AudioSettings.h"
#include "game/audio/AutoAmbienceMixController.h"
#include "game/audio/IFootstepCrow.h"
#include "game/audio/IForcedEnding.h"
#include "game/audio/SceneAudio.h"
#include "game/audio/ThiefAudioController.h"
#include "game/levels/AudioMuteFlags.h"
#include "game/levels/UserDataController.h"
#include "game/scene/GameScene.h"
#include "game/widgets/UIToggleButton.h"

namespace {

using eng::AudioAction;
using eng::AudioCall;
using eng::AudioEvents;
using eng::GameObject;

// Eight frames make exactly one second, with no rounding drift. That lets the tests stand right on
// a time limit: four frames are exactly 0.5 s, so a rule of "more than half a second" can be told
// from "at least half a second".
constexpr float kFrame = 0.125f; // exact in binary
void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) eng::World::Get().RunFrame(kFrame);
}

// Looks at posts only, on whatever object, since the record was last cleared. Stop and StopAll are
// different actions here, so a test must ask for the one it expects.
int Count(const std::string& name, AudioAction action) {
    int n = 0;
    for (const AudioCall& c : AudioEvents::Recorded())
        if (c.kind == AudioCall::Kind::Post && c.name == name && c.action == action) ++n;
    return n;
}

// Unlike Count this takes calls of every kind, so it also finds parameter values when given the
// name that EventParameterName builds. The order is that of the record, so back() is the latest
// call.
std::vector<AudioCall> Calls(const std::string& name) {
    std::vector<AudioCall> out;
    for (const AudioCall& c : AudioEvents::Recorded())
        if (c.name == name) out.push_back(c);
    return out;
}

class SceneAudioTest : public ::testing::Test {
protected:
    // No frame runs here. A test can therefore still change ambientEvent or add other objects
    // before SceneAudio has its first update.
    void SetUp() override {
        GameObject* rootObject = GameObject::Create("GameScene");
        root = rootObject->AddComponent<GameScene>();
        audio = rootObject->AddComponent<SceneAudio>();
        audio->ambientEvent = "World/Amb/Forest";
    }
    GameScene* root = nullptr;
    SceneAudio* audio = nullptr;
};

// ---- the automatic ambience ----

TEST_F(SceneAudioTest, TheAmbienceStartsInTheFirstFrameAfterHalfASecondAndOnlyOnce) {
    Frames(4); // 0.5 s: not more than half a second yet
    EXPECT_EQ(Count("World/Amb/Forest", AudioAction::Play), 0);
    // The fifth frame brings the time to 0.625 s, the first value above the half second.
    Frames(1);
    EXPECT_EQ(Count("World/Amb/Forest", AudioAction::Play), 1);
    EXPECT_TRUE(AudioEvents::IsActive("World/Amb/Forest", audio->gameObject()));
    // Another full second, twice the start delay, in which a start that repeated itself would show
    // up as a second Play.
    Frames(8);
    EXPECT_EQ(Count("World/Amb/Forest", AudioAction::Play), 1);
}

TEST_F(SceneAudioTest, EmptyEventNamesTakeTheDefaults) {
    audio->ambientEvent.clear();
    // Six frames are 0.75 s, long enough for the defaults to be filled in and for the ambience to
    // start under the default name.
    Frames(6);
    EXPECT_EQ(audio->ambientEvent, "World/Amb/LevelSelect");
    EXPECT_EQ(audio->crowFootstepEvent, "Crow/Footstep/Default");
    EXPECT_EQ(Count("World/Amb/LevelSelect", AudioAction::Play), 1);
}

// Stands in for whatever forces the ending. Only the interface's answer matters to SceneAudio, so
// the flag is all the state it needs.
struct TestEnding : eng::Behaviour, IForcedEnding {
    bool on = true;
    bool forcesEnding() const override { return on; }
};

TEST_F(SceneAudioTest, ASceneThatOpensOnTheEndingNeverStartsTheAmbienceByItself) {
    GameObject::Create("Unlock")->AddComponent<TestEnding>();
    // A second ending that answers no must not outvote the first: one yes among several is enough
    // to hold the ambience back.
    GameObject::Create("Other")->AddComponent<TestEnding>()->on = false;
    Frames(12);
    EXPECT_EQ(Count("World/Amb/Forest", AudioAction::Play), 0);
    audio->PlayAmbience(); // asked for, it plays
    EXPECT_EQ(Count("World/Amb/Forest", AudioAction::Play), 1);
}

TEST_F(SceneAudioTest, WithoutASoundSystemTheStartIsTriedAgainUntilOneIsThere) {
    AudioEvents::SetAudioManagerPresent(false);
    // One second is past the half-second delay, so starts have already been due and failed. A
    // failed try must not use up the single automatic start, or the ambience would stay silent
    // once the sound system appears.
    Frames(8);
    EXPECT_FALSE(audio->ambiencePlaying());
    AudioEvents::SetAudioManagerPresent(true);
    Frames(1);
    EXPECT_TRUE(audio->ambiencePlaying());
    EXPECT_EQ(Count("World/Amb/Forest", AudioAction::Play), 1);
}

TEST_F(SceneAudioTest, StoppingTheAmbienceStopsOnlyWhatPlaysAndKeepsItStopped) {
    GameObject::Create("Pool")->AddComponent<ThiefAudioController>();
    Frames(5);
    // Posted on an object other than the scene root. StopAmbience must still find it, so its check
    // for what is playing cannot be limited to the root.
    AudioEvents::Post(AudioEventNames::waterStreamLoop, AudioAction::Play, GameObject::Create("Basin"));
    // From here on the record holds only what StopAmbience itself sends.
    AudioEvents::ClearRecord();
    audio->StopAmbience();
    EXPECT_EQ(Count("World/Amb/Forest", AudioAction::StopAll), 1);
    EXPECT_EQ(Count(AudioEventNames::waterStreamLoop, AudioAction::StopAll), 1);
    EXPECT_EQ(Count(SceneAudio::storytellerEvent, AudioAction::StopAll), 0); // not playing: nothing sent
    EXPECT_EQ(Count(ThiefAudioController::clicksEvent, AudioAction::StopAll), 0);
    // One second is longer than the automatic start delay, so a stop that merely re-armed that
    // start would be caught here.
    Frames(8);
    EXPECT_EQ(Count("World/Amb/Forest", AudioAction::Play), 0);
}

TEST_F(SceneAudioTest, TheStorytellerTakesOverAfterHalfASecondAndHandsBackAfterTwo) {
    Frames(5);
    AudioEvents::ClearRecord();
    // The ambience stops at once, while the storyteller's event waits: three frames are 0.375 s
    // and still silent, the fourth reaches 0.5 s and plays. Unlike the automatic start, this wait
    // ends on reaching the half second, not after passing it.
    audio->BeginStorytellerAmbience();
    EXPECT_EQ(Count("World/Amb/Forest", AudioAction::StopAll), 1);
    Frames(3);
    EXPECT_EQ(Count(SceneAudio::storytellerEvent, AudioAction::Play), 0);
    Frames(1);
    EXPECT_EQ(Count(SceneAudio::storytellerEvent, AudioAction::Play), 1);

    audio->EndStorytellerAmbience();
    EXPECT_EQ(Count(SceneAudio::storytellerEvent, AudioAction::Stop), 1);
    // Fifteen frames are 1.875 s; the sixteenth completes the two seconds and brings the ambience
    // back.
    Frames(15);
    EXPECT_EQ(Count("World/Amb/Forest", AudioAction::Play), 0);
    Frames(1);
    EXPECT_EQ(Count("World/Amb/Forest", AudioAction::Play), 1);
}

TEST_F(SceneAudioTest, StoppingTheAmbienceCancelsAPendingRestart) {
    Frames(5);
    // Leaves two delayed starts pending at the same time: the ambience in two seconds and the
    // storyteller in half a second.
    audio->EndStorytellerAmbience();
    audio->BeginStorytellerAmbience();
    audio->StopAmbience(); // cancels both the storyteller and the ambience
    AudioEvents::ClearRecord();
    // Three seconds outlast both delays, so a start that had survived the stop would have been
    // posted by now.
    Frames(24);
    EXPECT_EQ(Count("World/Amb/Forest", AudioAction::Play), 0);
    EXPECT_EQ(Count(SceneAudio::storytellerEvent, AudioAction::Play), 0);
}

TEST_F(SceneAudioTest, TheListenerMovesOntoTheHeroine) {
    GameObject* ear = GameObject::Create("Listener");
    ear->AddComponent<eng::AudioListener>();
    ear->transform()->SetParent(root->transform(), false);
    GameObject* heroine = GameObject::Create("Player");
    // Away from the origin on purpose. If the listener kept its world position while changing
    // parent, its local position would not be zero and the last check would fail.
    heroine->transform()->SetPosition({3, 1, 2});
    root->SetPlayer(heroine);
    audio->AttachAudioListenerToPlayer();
    EXPECT_EQ(ear->transform()->parent(), heroine->transform());
    EXPECT_EQ(ear->transform()->localPosition(), eng::Vector3(0.0f));
}

// ---- crow footsteps ----

struct TestCrow : eng::Behaviour, IFootstepCrow {
    // Lets a test take a crow off screen without changing its distance to the heroine.
    bool onScreen = true;
    eng::Ref<AnimationAudioEventController> steps;
    const eng::Behaviour& crowBehaviour() const override { return *this; }
    bool crowOnScreen() const override { return onScreen; }
    AnimationAudioEventController* footstepController() const override { return steps.get(); }
};

class CrowFootstepTest : public SceneAudioTest {
protected:
    // The closing frame lets SceneAudio choose the audible crow once, so tests can check right
    // after setup. The heroine stays where she was created, at the origin, so a crow's x is its
    // distance: 1 for near, 5 for far.
    void SetUp() override {
        SceneAudioTest::SetUp();
        GameObject* heroine = GameObject::Create("Player");
        root->SetPlayer(heroine);
        near = Crow({1, 0, 0});
        far = Crow({5, 0, 0});
        Frames();
    }
    TestCrow* Crow(eng::Vector3 at) {
        GameObject* go = GameObject::Create("Crow");
        go->transform()->SetPosition(at);
        auto* crow = go->AddComponent<TestCrow>();
        crow->steps = go->AddComponent<AnimationAudioEventController>();
        return crow;
    }
    // Tells whether footsteps are let through, not whether one was played. The name is the default
    // that SceneAudio uses when crowFootstepEvent is empty, as it is in these tests.
    static bool Heard(const TestCrow* crow) { return !crow->steps->IsSuppressed("Crow/Footstep/Default"); }

    TestCrow *near = nullptr, *far = nullptr;
};

TEST_F(CrowFootstepTest, OnlyTheNearestCrowOnScreenIsHeard) {
    EXPECT_TRUE(Heard(near));
    EXPECT_FALSE(Heard(far));
    // From 1 to 9 units away, which makes the crow at 5 the nearest. The choice must be made anew
    // as crows move, silencing one and releasing the other.
    near->transform()->SetPosition({9, 0, 0});
    Frames();
    EXPECT_FALSE(Heard(near));
    EXPECT_TRUE(Heard(far));
}

TEST_F(CrowFootstepTest, ANearestCrowOffScreenLeavesEveryCrowSilent) {
    // Distance is compared first and the screen check applies to the winner alone. The crow at 1
    // still wins while off screen, so the one at 5 is not moved up in its place.
    near->onScreen = false;
    Frames();
    EXPECT_FALSE(Heard(near));
    EXPECT_FALSE(Heard(far));
    near->gameObject()->SetActive(false); // an inactive crow is not counted
    Frames();
    EXPECT_TRUE(Heard(far));
}

// ---- the progress fade ----

TEST_F(SceneAudioTest, TheProgressFadesToItsTargetAndFeedsTheAmbience) {
    // Set before the changer exists, so the zero below can only come from its awakening. The value
    // is static and shared by all users of the progress.
    AmbienceProgressChanger::ambienceProgressValue = 0.7f;
    auto* changer = GameObject::Create("Progress")->AddComponent<AmbienceProgressChanger>();
    EXPECT_EQ(AmbienceProgressChanger::ambienceProgressValue, 0.0f); // reset when it awakes
    changer->targetValue = 0.5f;
    changer->duration = 1.0f;
    Frames(5); // the ambience has started with the value
    changer->StartAmbienceFade();
    // Drops the value sent when the ambience started, so that only the pushes of the fade are
    // counted.
    AudioEvents::ClearRecord();
    // The fade is linear from 0 to 0.5 over one second: after four frames, half the time, it
    // stands at 0.25, and after eight at the target.
    Frames(4);
    EXPECT_FLOAT_EQ(AmbienceProgressChanger::ambienceProgressValue, 0.25f);
    Frames(4);
    EXPECT_FLOAT_EQ(AmbienceProgressChanger::ambienceProgressValue, 0.5f);
    EXPECT_FALSE(changer->fading());
    const std::vector<AudioCall> pushed = Calls(eng::EventParameterName("World/Amb/Forest", "level_progress"));
    ASSERT_EQ(pushed.size(), 8u); // every fading frame, the last included
    EXPECT_FLOAT_EQ(pushed.back().value, 0.5f);
    EXPECT_EQ(pushed.back().objectId, root->gameObject()->GetInstanceID());
}

TEST_F(SceneAudioTest, AFadeOfNoDurationAndAFastForwardedFadeJumpToTheTarget) {
    auto* changer = GameObject::Create("Progress")->AddComponent<AmbienceProgressChanger>();
    changer->duration = 0.0f;
    Frames();
    changer->StartAmbienceFade();
    Frames();
    // targetValue was left alone, so this is also its default.
    EXPECT_EQ(AmbienceProgressChanger::ambienceProgressValue, 1.0f);
    EXPECT_FALSE(changer->fading());

    changer->targetValue = 0.3f;
    changer->duration = 4.0f;
    // The flag is up only while StartRoutine runs, which already carries out the routine's first
    // step. The fade must therefore read it there; otherwise it would take its four seconds.
    // Clearing it right away keeps the static flag from reaching other tests.
    TriggerAction::SetFastForward(true);
    const eng::RoutineHandle run = changer->StartRoutine(changer->RunAmbienceFade());
    TriggerAction::SetFastForward(false);
    EXPECT_TRUE(run.IsDone()); // ends in its first step
    EXPECT_FLOAT_EQ(AmbienceProgressChanger::ambienceProgressValue, 0.3f);
    EXPECT_FALSE(changer->fading());
}

TEST_F(SceneAudioTest, TheAmbienceStartsAtTheProgressWhenTheSceneHasAChanger) {
    GameObject::Create("Progress")->AddComponent<AmbienceProgressChanger>();
    // Must come after the changer is added, because its awakening resets the value to zero.
    AmbienceProgressChanger::ambienceProgressValue = 0.4f;
    Frames(5);
    const std::vector<AudioCall> pushed = Calls(eng::EventParameterName("World/Amb/Forest", "level_progress"));
    // A single push, made when the ambience starts. With no fade running, the frames before and
    // after it send nothing.
    ASSERT_EQ(pushed.size(), 1u);
    EXPECT_FLOAT_EQ(pushed[0].value, 0.4f);
}

TEST_F(SceneAudioTest, TheFaderStopsTheScenesAmbience) {
    Frames(5);
    // The fader is given no reference to the scene's audio; it has to reach it by itself.
    GameObject::Create("Fader")->AddComponent<AmbienceFader>()->FadeOut();
    EXPECT_EQ(Count("World/Amb/Forest", AudioAction::StopAll), 1);
}

// ---- ducking ----

class DuckingTest : public SceneAudioTest {
protected:
    // The controller learns its events from the listeners on its child objects, so all four
    // children are in place before it is added. "User/Other" is the odd one out that must be taken
    // neither as ambience nor as sting.
    void SetUp() override {
        SceneAudioTest::SetUp();
        GameObject* mix = GameObject::Create("Mix");
        for (const char* name : {"World/Amb/Forest", "Sting/Bell", "Sting/Gong", "User/Other"}) {
            GameObject* child = GameObject::Create(name);
            child->transform()->SetParent(mix->transform(), false);
            child->AddComponent<eng::AudioEventListener>()->eventName = name;
        }
        controller = mix->AddComponent<AutoAmbienceMixController>();
        Frames();
    }
    void Sting(const char* name, bool on) {
        AudioEvents::Post(name, on ? AudioAction::Play : AudioAction::Stop, root->gameObject());
    }
    AutoAmbienceMixController* controller = nullptr;
};

TEST_F(DuckingTest, ListenersNameTheAmbienceAndTheStings) {
    EXPECT_EQ(controller->ambienceEvent(), "World/Amb/Forest");
    EXPECT_EQ(controller->stingEvents(), (std::vector<std::string>{"Sting/Bell", "Sting/Gong"}));
}

TEST_F(DuckingTest, TheDuckReturnsTwoAndAHalfSecondsAfterTheLastRiseEvenWhileAStingPlays) {
    Sting("Sting/Bell", true);
    Frames();
    EXPECT_EQ(controller->duckTarget(), 0.7f);
    // The rise was in the frame before. These 8 frames and the 12 below make 20, exactly 2.5 s,
    // and the duck still holds; the 21st passes the limit and releases it. Had the second sting
    // restarted the cooldown, the duck would have lasted a second longer.
    Frames(8); // 1 s on: a second sting joins the first; no new rise, no new cooldown
    Sting("Sting/Gong", true);
    Frames(12); // 2.5 s since the rise, not more
    EXPECT_EQ(controller->duckTarget(), 0.7f);
    Frames(1);
    EXPECT_EQ(controller->duckTarget(), 0.0f);
    // The second sting is still active, so the release came from elapsed time and not from
    // silence.
    EXPECT_TRUE(AudioEvents::IsActive("Sting/Gong", root->gameObject()));

    // Both end; a new sting rises again.
    Sting("Sting/Bell", false);
    Sting("Sting/Gong", false);
    // A frame with no sting playing, so that the controller sees the silence and takes the next
    // sting as a new rise.
    Frames();
    Sting("Sting/Bell", true);
    Frames();
    EXPECT_EQ(controller->duckTarget(), 0.7f);
}

TEST_F(DuckingTest, DuckingFollowsTheSmootherAndAFrameWithoutTimeSendsNoNaN) {
    Sting("Sting/Bell", true);
    AudioEvents::ClearRecord();
    Frames(2);
    // A time scale of zero gives frames whose step is zero, where a smoother that divides by the
    // step would produce NaN. The two frames after time resumes show that no bad value was kept in
    // its state.
    eng::Time::SetTimeScale(0.0f);
    Frames(2);
    eng::Time::SetTimeScale(1.0f);
    Frames(2);
    const std::vector<AudioCall> ducking = Calls(eng::EventParameterName("World/Amb/Forest", "Ducking"));
    ASSERT_FALSE(ducking.empty());
    for (const AudioCall& c : ducking) EXPECT_TRUE(std::isfinite(c.value));
    // Only the direction is checked, since after so few frames the smoothed value is still on its
    // way to the target of 0.7.
    EXPECT_GT(ducking.back().value, 0.0f);
    EXPECT_FLOAT_EQ(ducking.back().value, controller->ducking());
}

// ---- the mute switches ----

class AudioSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        store = std::filesystem::path(::testing::TempDir()) / "audio-settings-test.json";
        // A file left by an earlier run would otherwise be loaded as the stored choices.
        std::filesystem::remove(store);
        eng::SettingsStore::SetFilePath(store);
        settings = GameObject::Create("Settings")->AddComponent<AudioSettings>();
        for (auto* b : {&music, &sound, &pcMusic, &pcSound}) *b = GameObject::Create("Button")->AddComponent<UIToggleButton>();
        settings->musicButton = music;
        settings->soundButton = sound;
        settings->pcMusicButton = pcMusic;
        settings->pcSoundButton = pcSound;
    }
    void TearDown() override { std::filesystem::remove(store); }
    // Reads the file itself rather than asking the store, which could answer from memory. A
    // missing file gives an empty text, so the searches in it fail as they should.
    std::string StoredText() const {
        std::ifstream in(store);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static std::vector<float> Volumes(const std::string& bus) {
        std::vector<float> out;
        for (const AudioCall& c : AudioEvents::Recorded())
            if (c.name == bus && c.action == AudioAction::SetVolume) out.push_back(c.value);
        return out;
    }

    std::filesystem::path store;
    AudioSettings* settings = nullptr;
    UIToggleButton *music = nullptr, *sound = nullptr, *pcMusic = nullptr, *pcSound = nullptr;
};

TEST_F(AudioSettingsTest, StartLoadsTheStoredChoicesAndAppliesBothVolumes) {
    // Only the music key is stored; the absent sound key must count as not muted. Each bus then
    // gets exactly one volume, 0 for muted and 1 for audible.
    UserDataController::SetUserLocalPrefsInt(AudioMuteFlags::musicMutedKey, 1);
    Frames();
    EXPECT_TRUE(AudioMuteFlags::musicMuted);
    EXPECT_FALSE(AudioMuteFlags::soundMuted);
    EXPECT_EQ(Volumes("Global/Music"), std::vector<float>{0.0f});
    EXPECT_EQ(Volumes("Global/SFX"), std::vector<float>{1.0f});
}

TEST_F(AudioSettingsTest, FlippingASwitchStoresBothKeysAndSavesTheStoreAtOnce) {
    Frames();
    settings->ToggleMuteSound();
    EXPECT_TRUE(AudioMuteFlags::soundMuted);
    EXPECT_EQ(Volumes("Global/SFX").back(), 0.0f);
    EXPECT_EQ(UserDataController::GetUserLocalPrefsInt(AudioMuteFlags::soundMutedKey, 0), 1);
    // On disk already, so the choice outlives the app being killed.
    EXPECT_NE(StoredText().find(AudioMuteFlags::soundMutedKey), std::string::npos);
    // Only the sound was flipped, yet the music choice is written along with it.
    EXPECT_NE(StoredText().find(AudioMuteFlags::musicMutedKey), std::string::npos);

    settings->ToggleMuteMusic();
    EXPECT_TRUE(AudioMuteFlags::musicMuted);
    EXPECT_EQ(Volumes("Global/Music").back(), 0.0f);
}

TEST_F(AudioSettingsTest, UnmutingMusicRestartsTheScenesAmbience) {
    GameObject* rootObject = GameObject::Create("GameScene");
    rootObject->AddComponent<GameScene>();
    auto* audio = rootObject->AddComponent<SceneAudio>();
    audio->ambientEvent = "World/Amb/Forest";
    UserDataController::SetUserLocalPrefsInt(AudioMuteFlags::musicMutedKey, 1);
    Frames();
    // Only one frame has run, so the automatic start is not due yet, and this stop keeps it from
    // coming later. The Play counted below can then only come from the switch.
    audio->StopAmbience();
    AudioEvents::ClearRecord();
    // The stored 1 made the music muted at start, so this first toggle unmutes. No frame runs
    // before the check: the ambience is posted within the call itself.
    settings->ToggleMuteMusic();
    EXPECT_EQ(Count("World/Amb/Forest", AudioAction::Play), 1);
    settings->ToggleMuteMusic(); // muting does not
    EXPECT_EQ(Count("World/Amb/Forest", AudioAction::Play), 1);
}

TEST_F(AudioSettingsTest, DropDownsFlipOnlyWhenTheChoiceDiffers) {
    Frames();
    // Index 1 means muted, 0 and 2 mean audible. The cases where the choice already matches matter
    // most: with {true, 1, true}, a handler that flipped on every change would unmute.
    struct Case { bool mutedBefore; int index; bool mutedAfter; };
    for (const Case c : {Case{false, 0, false}, Case{false, 1, true}, Case{true, 1, true}, Case{true, 2, false},
                         Case{true, 0, false}}) {
        AudioMuteFlags::musicMuted = c.mutedBefore;
        AudioMuteFlags::soundMuted = c.mutedBefore;
        settings->OnMusicDropdownChanged(c.index);
        settings->OnSoundDropdownChanged(c.index);
        EXPECT_EQ(AudioMuteFlags::musicMuted, c.mutedAfter) << c.mutedBefore << c.index;
        EXPECT_EQ(AudioMuteFlags::soundMuted, c.mutedAfter) << c.mutedBefore << c.index;
    }
}

TEST_F(AudioSettingsTest, TheMusicButtonsShowOppositeStatesAndTheSoundButtonsTheSame) {
    Frames();
    // The music button is selected when music is muted and its pc twin when it is not; both sound
    // buttons are selected when sound is audible. The third case mixes the two flags, so a button
    // that read the wrong one would fail.
    struct Case { bool musicMuted, soundMuted; bool music, pcMusic, sound, pcSound; };
    for (const Case c : {Case{true, true, true, false, false, false}, Case{false, false, false, true, true, true},
                         Case{true, false, true, false, true, true}}) {
        AudioMuteFlags::musicMuted = c.musicMuted;
        AudioMuteFlags::soundMuted = c.soundMuted;
        settings->RefreshAudioButtons();
        EXPECT_EQ(music->isSelected(), c.music);
        EXPECT_EQ(pcMusic->isSelected(), c.pcMusic);
        EXPECT_EQ(sound->isSelected(), c.sound);
        EXPECT_EQ(pcSound->isSelected(), c.pcSound);
    }
}

// ---- small senders and the Thief layers ----

TEST_F(SceneAudioTest, SendersPostOnNoObjectAndSwitchersOnTheSceneRootByDefault) {
    auto* go = GameObject::Create("Clip");
    go->AddComponent<AudioEventSender>()->PlayAudioEvent("Bird/Chirp");
    auto* switcher = go->AddComponent<AudioSwitcher>();
    switcher->audioEvent = "World/Amb/Forest";
    switcher->switchTo = "Night";
    Frames();
    // No target object was set on the switcher, so the switch has to land on the scene root. The
    // plain sender above names no object at all, which is recorded as id 0.
    switcher->SwitchEvent();
    const std::vector<AudioCall> chirp = Calls("Bird/Chirp");
    ASSERT_EQ(chirp.size(), 1u);
    EXPECT_EQ(chirp[0].objectId, 0);
    bool switched = false;
    for (const AudioCall& c : Calls("World/Amb/Forest"))
        if (c.action == AudioAction::SetSwitch)
            switched = c.switchValue == "Night" && c.objectId == root->gameObject()->GetInstanceID();
    EXPECT_TRUE(switched);
}

TEST_F(SceneAudioTest, TheThiefLayersStartFromACheckpointLaterAndFollowTheProgress) {
    auto* thief = GameObject::Create("Thief")->AddComponent<ThiefAudioController>();
    Frames();
    thief->StartOnCheckpoint();
    // Eleven frames are 1.375 s, just short of the delay of 1.5 s that the twelfth completes.
    Frames(11);
    EXPECT_FALSE(thief->clicksStarted());
    Frames(1); // 1.5 s on
    EXPECT_TRUE(thief->clicksStarted());
    EXPECT_TRUE(thief->melodyStarted());
    EXPECT_TRUE(AudioEvents::IsActive(ThiefAudioController::melodyEvent, root->gameObject()));

    // Written straight into the shared value, with no changer in the scene. The Thief layers must
    // pick it up in their own update, and all three have to receive it.
    AmbienceProgressChanger::ambienceProgressValue = 0.6f;
    AudioEvents::ClearRecord();
    Frames();
    for (const std::string& layer : {ThiefAudioController::clicksEvent, ThiefAudioController::melodyEvent,
                                     ThiefAudioController::accompanimentEvent}) {
        const std::vector<AudioCall> pushed = Calls(eng::EventParameterName(layer, "level_progress"));
        ASSERT_FALSE(pushed.empty()) << layer;
        EXPECT_FLOAT_EQ(pushed.back().value, 0.6f);
    }

    // Stopping the scene's ambience also reaches the Thief controller: its started flag is reset
    // along with the sound, and the accompaniment must be silent on every object.
    audio->StopAmbience();
    EXPECT_FALSE(thief->clicksStarted());
    EXPECT_EQ(Count(ThiefAudioController::clicksEvent, AudioAction::StopAll), 1);
    EXPECT_FALSE(AudioEvents::IsActiveAnywhere(ThiefAudioController::accompanimentEvent));
}

} // namespace
