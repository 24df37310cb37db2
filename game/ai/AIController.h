#pragma once
// A crow: a walker that patrols the brush graph by itself. It never plans a
// route: at the end of every step it takes the next brush by a fixed turn
// preference (straight on, else the one free side, else back), refuses its
// forbidden brushes and links no longer joined on screen, and halts while the
// heroine stands on the brush it leaves or enters. Off screen it holds its
// place. Its eyes blink from a texture sheet (one crow starts a random blink
// at a time), its head turns toward its look-at target, and it screams when
// the heroine comes close in front of it; a melt ends in its deactivation.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/audio/AnimationAudioEventController.h"
#include "game/audio/IFootstepCrow.h"
#include "game/character/BaseLocomotion.h"
#include "game/scene/IOnScreenReceiver.h"

namespace eng {
template <class T> class TypeBuilder;
class Renderer;
class Transform;
}

class CharacterLocomotion;
class NavBrushComponent;

class AIController : public BaseLocomotion, public IOnScreenReceiver, public IFootstepCrow {
public:
    static void Reflect(eng::TypeBuilder<AIController>& t);

    enum class AIBehaviorMode : int { WalkUpWalls = 0, NoWalkUpWalls = 1, Idle = 2, Sleeping = 3 };
    enum class TurnDecision : int { Straight = 0, Left = 1, Right = 2, Backward = 3, Any = 4 };
    enum class TextureAnimState : int { Blink = 0, Normal = 1, Amazed = 2 };

    // ---- fields ----
    int frame = -1;
    float frameIncrement = 0.0f;
    TextureAnimState textureAnimState = TextureAnimState::Normal;
    TextureAnimState prevTextureAnimState = TextureAnimState::Normal;
    eng::Ref<eng::Renderer> mesh;
    AIBehaviorMode behaviorMode = AIBehaviorMode::WalkUpWalls;
    int _lastNextNavCheckFrameIdx = 0;
    static constexpr int _navWaitFrames = 6;
    float uniqueRandomValue = 0.0f;
    bool isOnScreen = true;
    bool ForceIdle = false;
    bool IdleSitting = false;
    std::vector<eng::Ref<NavBrushComponent>> blackingNavPoints;
    std::vector<eng::Ref<NavBrushComponent>> PathCompleteNavPoints;
    eng::Ref<NavBrushComponent> startNav;
    eng::Ref<NavBrushComponent> startTargetNav;
    bool triggerMelt = false;
    bool melting = false;
    eng::Ref<CharacterLocomotion> playerCharacter;
    eng::Ref<AnimationAudioEventController> _audioEventController;
    float headTurnSpeed = 0.2f;
    float headLookAngleLimit = 85.0f;
    float maxEyeCameraAngle = 20.0f;
    std::string _mainTextureShaderId = "_MainTex";
    float headLookDirFlatness = 0.25f;
    eng::Ref<eng::Transform> HeadBone;
    // Zero until the head is first written, so the first blend lands on its target.
    eng::Quaternion prevLookDir{0.0f, 0.0f, 0.0f, 0.0f};
    eng::Ref<eng::Transform> chest;
    bool triggerScream = false;
    bool forceScream = false;
    float _blockedStartTime = 0.0f;
    float minBlockedTime = 1.0f;

    // One crow blinks at a time. The flag is held through the crow that
    // started the blink, so it falls free when that crow is disabled or
    // destroyed (a scene load destroys them all).
    static bool s_blinkInUse() { return static_cast<bool>(s_blinkHolder); }
    static void ReleaseBlink() { s_blinkHolder = nullptr; }

    // The eye sheet's offset for a frame: -1 (open) gives (0, 0), 7 the amazed eyes.
    static eng::Vector2 EyeOffset(int frame);

    // ---- overrides, in slot order ----
    void InitNav() override;
    void IncrementNodes() override;
    eng::Vector3 getShadowUp() override;
    NavBrushComponent* getTargetBrush() override { return targetBrush(); }
    void Stop() override;
    eng::Vector3 getShadowRootPosition() override;
    float getShadowIntensity() override;
    bool IsBlocked() override;
    void StartBlockedState() override;
    void EndBlockedState() override {}
    void UpdateBlockedState() override;
    void UpdateIdleState() override;

    void SetOnScreen(bool onScreen) override { isOnScreen = onScreen; }

    // ---- interface ----
    void Teleport(NavBrushComponent* brush);
    void WalkTo(NavBrushComponent* brush);
    void ResetToStart();
    NavBrushComponent* FindNextAINavBrush(NavBrushComponent* decisionBrush, eng::Vector3 travelDirection);
    bool IsBlackingNavPoint(const NavBrushComponent* brush) const;
    NavAccessFlags GetBehaviorAccessFlags() const;
    AnimationAudioEventController* audioEventController() const { return _audioEventController.get(); }

    // What the scene audio asks to let only the nearest crow on screen be heard.
    const eng::Behaviour& crowBehaviour() const override { return *this; }
    bool crowOnScreen() const override { return isOnScreen; }
    AnimationAudioEventController* footstepController() const override { return audioEventController(); }

    // The eye sheet, head tracking and the scream with the melt it may defer.
    void UpdateTextureAnimation();
    void UpdateAutoHeadMovement();
    void UpdateUpperBodyDelta();

    // ---- action targets; each finishes at once ----
    void ChangeBehaviorWalkUpWalls() { behaviorMode = AIBehaviorMode::WalkUpWalls; }
    void ChangeBehaviorNoWalkUpWalls() { behaviorMode = AIBehaviorMode::NoWalkUpWalls; }
    void TriggerScream() { triggerScream = true; }
    void ForceScream() { forceScream = true; }
    void ForceScreamOff() { forceScream = false; }
    void TriggerMeltAndDestroy();
    void SetCrowIdle();
    void StopSitting();
    void SetCrowWalking();
    void StartLookingAtObject() { lookAtObject = true; }
    void StopLookingAtObject() { lookAtObject = false; }
    void StartAmazedEyes() { textureAnimState = TextureAnimState::Amazed; }
    void StopAmazedEyes() { textureAnimState = TextureAnimState::Blink; }

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    // Whether the heroine's walker has the brush as its last valid or target brush.
    bool HeroineOccupies(const NavBrushComponent* brush) const;
    // The corner clip's normalised time (0 without the clip).
    float CornerClipTime() const;
    bool CornerClipBeforeHalf() const;
    void PlaceStanding();
    // The direction of travel into a brush: from its entry boundary to its centre.
    eng::Vector3 TravelDirectionInto(const NavBrushComponent* brush) const;
    // Sets the step from the brush to a different next one; a pair that cannot
    // be joined is logged and left as it was. Whether it stepped.
    bool TryStep(NavBrushComponent* from, NavBrushComponent* next);
    // Steps from the brush to the next one; without one (or when they are not
    // joined) stands on it with the entry boundary kept. Whether it stepped.
    bool StepOn(NavBrushComponent* from, NavBrushComponent* next);
    void SampleAnimation();

    // Where it stood when it started: an unplaced crow is reset there.
    eng::Vector3 _startPosition{0.0f};
    static inline eng::Ref<AIController> s_blinkHolder;
};
