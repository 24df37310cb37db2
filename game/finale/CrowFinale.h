#pragma once
// A scripted crow of the finale cinematic (not a patrolling crow): it walks a
// few whole units along its forward, steps down the tower's edge, rests, can
// turn its head toward a point, ease into its parent's centre, and melt
// through its curse sequence. Its clips are driven by a small state machine
// that runs after every update, so that it can override the sampled pose.
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"
#include "game/actions/ActionSequence.h"

namespace eng {
template <class T> class TypeBuilder;
class Animation;
class Renderer;
class Transform;
}
class AnimationCurveDefinition;

class CrowFinale : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<CrowFinale>& t);

    enum class AnimState : int { None = 0, Idle = 1, IdleLooking = 2, WalkFlat = 3, WalkUp = 4, WalkDown = 5, Melt = 6 };

    // ---- fields, in declaration order ----
    eng::Ref<eng::Animation> animSystem;
    float characterVel = 1.0f;
    int walkUnits = 2;
    int numSteps = 1;
    AnimState _prevState = AnimState::None;
    AnimState _animState = AnimState::None;
    float _interp = 0.0f;
    eng::Vector3 _fromPos{0.0f};
    eng::Vector3 _toPos{0.0f};
    eng::Ref<eng::Transform> HeadBone;
    eng::Quaternion prevLookDir{1.0f, 0.0f, 0.0f, 0.0f};
    eng::Ref<eng::Transform> itemToLookAt;
    eng::Ref<AnimationCurveDefinition> animationCurve;
    float headTurnAngle = 135.0f;
    float headTurnSpeed = 0.05f;
    ActionSequence curseSequence;
    bool _moveIntoCentre = false;
    float _startTime = 0.0f;
    float _duration = 4.0f;

    // ---- action targets; each finishes at once ----
    void StartMoving() { _animState = AnimState::WalkFlat; }
    void TriggerMelt();
    void MoveIntoCentre();
    void StartHeadLook() { _animState = AnimState::IdleLooking; }

    // The renderer that shows the crow's body: the first one under its clip
    // player (null, with an error, when there is none).
    eng::Renderer* BodyRenderer();
    // Shows or hides the body.
    void SetVisible(bool visible);

    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    bool EnterState(AnimState state);
    void AutoPositionAfterAnimation();
    void UpdateIdleState();
    void UpdateIdleLookingState();
    void UpdateWalkState();
    void UpdateWalkUpState();
    void UpdateWalkDownState();
    // Plays the clip from its start; a missing clip is reported once.
    void PlayClip(std::string_view name);
    bool ClipPlaying() const;
    void Sample();
    float _idleSpeed = 1.0f;
    bool _reportedMissingClip = false;
    bool _reportedMissingRenderer = false;
};
