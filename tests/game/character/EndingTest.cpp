// The heroine's ending clips and her mood and hat action targets.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/audio/AudioEvents.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/character/CharacterLocomotion.h"
#include "game/character/DropShadow.h"
#include "WalkWorld.h"

namespace {

using State = BaseLocomotion::LocomotionState;

// Gives the heroine looping Idle and Walk clips and seven ending clips of a quarter second each,
// so a whole ending passes in few frames. Run turns what plays over those frames into a list of
// names that the tests compare.
class EndingTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.Tile("A", {0, 0, 0});
        her = world.Heroine({0, 0, 0});
        anim = her->gameObject()->AddComponent<eng::Animation>();
        for (const char* name : {"Idle", "Walk"}) AddClip(name, 1.0f, true);
        for (const char* name :
             {"GoToSleep", "Sleeping", "WakeUp", "WalkBackwards", "PickedUpByThunderbird", "TakeOff", "Fly"})
            AddClip(name, 0.25f, false);
        her->animatedObject = her->gameObject();
        eng::GameObject* child = eng::GameObject::Create("Shadow");
        child->transform()->SetParent(her->transform(), false);
        shadowObject = child;
        child->AddComponent<DropShadow>();
        world.Settle();
    }
    void AddClip(const char* name, float length, bool loop) { anim->AddClip(WalkWorld::Clip(name, length, loop)); }
    // Returns an empty string while only Idle or Walk plays. If two ending clips overlap in a
    // blend, the one earlier in this list is reported, not the newer one.
    std::string Playing() const {
        for (const char* name :
             {"GoToSleep", "Sleeping", "WakeUp", "WalkBackwards", "PickedUpByThunderbird", "TakeOff", "Fly"})
            if (anim->IsPlaying(name)) return name;
        return "";
    }
    // The ending clips in the order they start, over n frames.
    std::vector<std::string> Run(int n) {
        // The list starts empty on each call, while lastIdx carries over from one call to the
        // next.
        std::vector<std::string> order;
        for (int i = 0; i < n; ++i) {
            WalkWorld::Frame();
            const std::string p = Playing();
            // A name is added when it differs from the last one or when the ending index has
            // moved. The index is needed because Sleeping comes twice in a row: between the two
            // only the index changes, and comparing names alone would merge them.
            if (!p.empty() && (order.empty() || order.back() != p || her->endingAnimIdx != lastIdx)) order.push_back(p);
            lastIdx = her->endingAnimIdx;
        }
        return order;
    }
    WalkWorld world;
    CharacterLocomotion* her = nullptr;
    eng::Animation* anim = nullptr;
    eng::GameObject* shadowObject = nullptr;
    // Starts at -2 because -1 is already the index of an ending that has not begun its first clip.
    int lastIdx = -2;
};

TEST_F(EndingTest, TheDefaultEndingPlaysItsClipsInOrderOnceAndHidesTheShadow) {
    her->StartEndSequence();
    EXPECT_EQ(Run(120), (std::vector<std::string>{"GoToSleep", "Sleeping", "Sleeping", "WakeUp", "WalkBackwards"}));
    EXPECT_FALSE(shadowObject->activeSelf());
    // The index counts from zero, so 4 is the last of the five clips. Five quarter seconds make
    // 1.25 seconds of playing, after which no ending clip is left running.
    EXPECT_EQ(her->endingAnimIdx, 4);
    EXPECT_EQ(Playing(), "");
}

TEST_F(EndingTest, AnEndingStartedAfterTheListIsReplacedBeginsWithTheNewListsFirstClip) {
    for (bool thunderbird : {true, false}) {
        // The first pass leaves an ending in progress, so both flags are put back before the next
        // list is chosen and started.
        her->endSequenceInProgress = false;
        her->endingAnimLoop = false;
        if (thunderbird) her->PickedUpByThunderbird();
        else her->Fly();
        // Replacing the list also sets the index back to -1. Without that, the second pass would
        // go on from where the first list stopped and miss Fly, the only entry at index 0.
        ASSERT_EQ(her->endingAnimIdx, -1);
        her->StartEndSequence();
        const std::vector<std::string> order = Run(60);
        if (thunderbird) EXPECT_EQ(order, (std::vector<std::string>{"PickedUpByThunderbird", "TakeOff"}));
        else EXPECT_EQ(order, (std::vector<std::string>{"Fly"}));
        // Fly appears once in the order although it repeats, because looping leaves the index
        // where it is.
        if (!thunderbird) EXPECT_EQ(Playing(), "Fly"); // it loops
    }
}

// Fly swaps the list while GoToSleep is still running. The clip is not cut short, but the rest of
// the old list, from Sleeping on, is dropped.
TEST_F(EndingTest, FlyDuringTheEndingLetsTheCurrentClipFinishThenLoops) {
    her->StartEndSequence();
    WalkWorld::Frame();
    ASSERT_EQ(Playing(), "GoToSleep");
    her->Fly();
    WalkWorld::Frames(4);
    EXPECT_EQ(Playing(), "GoToSleep");
    WalkWorld::Frames(40);
    EXPECT_EQ(Playing(), "Fly");
    // The clip was added as one that plays once, so the loop mode on its state comes from the
    // ending.
    EXPECT_EQ(anim->GetState("Fly")->wrapMode(), eng::ClipWrapMode::Loop);
}

// Sad and curse lifting are both on at first and Sad wins the suffix; CurseLifting shows only once
// the sadness is gone. A frame runs after these changes because the suffix and the pace are worked
// out in her update, whereas the hat flag changes at once.
TEST_F(EndingTest, MoodAndHatTargetsSetTheirFlagsAndTheSadPaceFollows) {
    her->MakeQuennaSad();
    her->StartCurseLift();
    WalkWorld::Frame();
    EXPECT_EQ(her->animSuffix, "Sad");
    EXPECT_FLOAT_EQ(her->characterVel, her->sadWalkSpeed);
    her->MakeQuennaNotSad();
    WalkWorld::Frame();
    EXPECT_EQ(her->animSuffix, "CurseLifting");
    EXPECT_FLOAT_EQ(her->characterVel, 3.0f);
    her->EndCurseLift();
    WalkWorld::Frame();
    EXPECT_EQ(her->animSuffix, "");
    her->RemoveHat();
    EXPECT_TRUE(her->hatRemoved);
    her->ReturnHat();
    EXPECT_FALSE(her->hatRemoved);
    // This target makes her sad as well as asking for the clip. The request is read before any
    // frame runs, while it is still waiting to be taken up.
    her->TryToFlyAnim();
    EXPECT_TRUE(her->sad);
    EXPECT_EQ(her->_customAnimRequest.animName, "TryToFly");
    EXPECT_TRUE(her->_customAnimRequest.blend);
    EXPECT_TRUE(her->_customAnimRequest.detachHat);
    // A second request replaces the waiting one, so blend goes from true back to false.
    her->GoToSleep();
    EXPECT_EQ(her->_customAnimRequest.animName, "GoToSleep");
    EXPECT_FALSE(her->_customAnimRequest.blend);
    EXPECT_TRUE(her->_customAnimRequest.isPending);
}

TEST_F(EndingTest, TheFootstepsHearHowLongSheHasWalkedEverySixthFrame) {
    eng::AudioEvents::ClearRecord();
    // Thirteen frames can hold two or three calls spaced six apart, depending on where the count
    // stands when the record is cleared. Extra frames run before that point can therefore change
    // the number expected here.
    WalkWorld::Frames(13);
    std::vector<int> frames;
    for (const eng::AudioCall& call : eng::AudioEvents::Recorded())
        if (call.kind == eng::AudioCall::Kind::SetParameter && call.name == "TimeSpentWalking") frames.push_back(call.frame);
    // Asserted and not just expected, because the next line reads the second entry.
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1] - frames[0], 6);
}

} // namespace
