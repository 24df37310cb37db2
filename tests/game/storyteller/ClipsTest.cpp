// The thunderbird's clip-driven life cycle, clips that follow other clips,
// and a row of clips started out of phase.
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationState.h"
#include "engine/math/AnimationCurve.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/storyteller/AnimationEventListener.h"
#include "game/storyteller/AnimationStagger.h"
#include "game/storyteller/ThunderbirdController.h"

using eng::GameObject;
using State = ThunderbirdController::AnimState;

namespace {

// Steps of 1/60 s, so the 40 frames used below last about 0.67 s and outlive a half-second clip.
void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) eng::World::Get().RunFrame(1.0f / 60.0f);
}

// A clip of `length` seconds that holds the object's x.
std::shared_ptr<eng::AnimationClip> Clip(const std::string& name, float length,
                                         eng::ClipWrapMode mode = eng::ClipWrapMode::Once) {
    auto clip = std::make_shared<eng::AnimationClip>(name);
    clip->wrapMode = mode;
    // The curve's span from 0 to length gives the clip its duration; the value stays at 0
    // throughout.
    clip->SetCurve("", "localPosition.x", eng::AnimationCurve::Constant(0, length, 0.0f));
    return clip;
}

// Each clip is registered under its own name and plays once, so it stops by itself after length
// seconds.
eng::Animation* Player(const char* name, std::initializer_list<const char*> clips, float length = 0.5f) {
    auto* anim = GameObject::Create(name)->AddComponent<eng::Animation>();
    for (const char* c : clips) anim->AddClip(Clip(c, length), c);
    return anim;
}

class ThunderbirdTest : public ::testing::Test {
protected:
    // The renderer sits on a child, so the body can be switched off while the controller on the
    // parent keeps running. The animation is assigned before the first frame, in which the
    // controller starts.
    void SetUp() override {
        GameObject* go = GameObject::Create("Thunderbird");
        anim = go->AddComponent<eng::Animation>();
        for (const char* c : {"Idle", "Born", "PickUpQuenna", "TakeOff"}) anim->AddClip(Clip(c, 0.5f), c);
        body = GameObject::Create("Body");
        body->transform()->SetParent(go->transform());
        body->AddComponent<eng::MeshRenderer>();
        bird = go->AddComponent<ThunderbirdController>();
        bird->animSystem = anim;
        Frames();
    }
    eng::Animation* anim = nullptr;
    GameObject* body = nullptr;
    ThunderbirdController* bird = nullptr;
};

} // namespace

TEST_F(ThunderbirdTest, HiddenUntilBornThenIdlesInALoop) {
    EXPECT_FALSE(body->activeSelf());
    // The clips were added with the Once mode, so the loop mode must have been set by the
    // controller.
    EXPECT_EQ(anim->GetState("Idle")->wrapMode(), eng::ClipWrapMode::Loop);
    bird->Born();
    Frames();
    EXPECT_TRUE(body->activeSelf());
    EXPECT_TRUE(anim->IsPlaying("Born"));
    Frames(40);
    EXPECT_EQ(bird->_animState, State::Idle) << "the birth clip ended";
    Frames();
    EXPECT_TRUE(anim->IsPlaying("Idle"));
    // A full second is two lengths of the idle clip; played once, it would have stopped by now.
    Frames(60);
    EXPECT_TRUE(anim->IsPlaying("Idle")) << "looping";
    EXPECT_EQ(bird->_animState, State::Idle);
}

TEST_F(ThunderbirdTest, PickingUpSwitchesClipsAtOnceThenTakesOffAndRests) {
    bird->Born();
    // Five frames are about 0.08 s, well inside the birth clip, so the pick-up has to interrupt
    // it.
    Frames(5);
    ASSERT_TRUE(anim->IsPlaying("Born"));
    bird->PickUpQuenna();
    Frames();
    EXPECT_TRUE(anim->IsPlaying("PickUpQuenna"));
    EXPECT_FALSE(anim->IsPlaying("Born"));
    // Long enough to end the half-second pick-up, but not the take-off that follows it, which has
    // played for less than 0.2 s.
    Frames(40);
    EXPECT_EQ(bird->_animState, State::TakeOff);
    EXPECT_TRUE(anim->IsPlaying("TakeOff"));
    // By now 80 frames have passed since the pick-up began, about 1.33 s against 1 s for both
    // clips. The bird then rests with nothing playing and does not return to idle.
    Frames(40);
    EXPECT_EQ(bird->_animState, State::None);
    EXPECT_FALSE(anim->isPlaying());
}

TEST(AnimationEventListener, AnEventClipPlaysExactlyWhileOneOfItsClipsPlays) {
    eng::Animation* watched = Player("Door", {"Open", "Close", "Idle"}, 0.5f);
    // Lasts far longer than the whole test, so when the puff stops it is the listener's doing and
    // not the clip running out.
    eng::Animation* own = Player("Dust", {"Puff"}, 5.0f);
    auto* listener = own->gameObject()->AddComponent<AnimationEventListener>();
    listener->animatedObject = watched;
    AnimationEventPair pair;
    // These clips are new objects that share just their names with the ones on the two players, so
    // the listener has to match them by name.
    pair.eventClip = eng::Asset<eng::AnimationClip>("Puff", Clip("Puff", 5.0f));
    pair.animationClips = {eng::Asset<eng::AnimationClip>("Open", Clip("Open", 0.5f)),
                           eng::Asset<eng::AnimationClip>("Close", Clip("Close", 0.5f))};
    listener->eventList.push_back(pair);
    Frames();
    // Playing, but not listed in the pair, so the puff must stay silent.
    watched->Play("Idle");
    Frames();
    EXPECT_FALSE(own->IsPlaying("Puff"));
    watched->Play("Open");
    Frames();
    EXPECT_TRUE(own->IsPlaying("Puff"));
    Frames(40);  // "Open" ended
    EXPECT_FALSE(own->IsPlaying("Puff"));
    // "Close" is in the pair and would start the puff, but its object is switched off before the
    // listener gets a frame to see it.
    watched->Play("Close");
    watched->gameObject()->SetActive(false);
    Frames();
    EXPECT_FALSE(own->IsPlaying("Puff")) << "an inactive watched object is not followed";
}

TEST(AnimationStagger, EachWiggleStartsAtItsWorldXTimesTheAmount) {
    auto* stagger = GameObject::Create("Row")->AddComponent<AnimationStagger>();
    stagger->staggerAmount = 0.25f;
    // With an amount of 0.25 the expected start times are 0, 0.25 and 0.5 s. The ten-second clip
    // leaves room for these offsets without reaching its end.
    for (float x : {0.0f, 1.0f, 2.0f}) {
        eng::Animation* plant = Player("Plant", {"IntroPlants_Wiggle"}, 10.0f);
        // The clip pins local x to 0 once it is sampled, so the stagger must take the position
        // before that happens.
        plant->transform()->SetPosition({x, 0, 0});
        stagger->anis.emplace_back(plant);
    }
    Frames();
    // The tolerance of 0.02 s leaves room for the one frame of 1/60 s that may already have
    // played.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(stagger->anis[i]->GetState("IntroPlants_Wiggle")->time(), i * 0.25f, 0.02f) << i;
}
