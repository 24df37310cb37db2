/*
 * LateUpdate runs one handler chosen by _animState; the clip-driven handlers start their clip
 * through EnterState, sample it and pick the next state. StartMoving leads from WalkFlat through
 * walkUnits units to WalkDown, which alternates with WalkUp until numSteps is used up and then
 * gives way to Idle. Step clips leave the transform behind, so EnterState catches it up on leaving
 * them. Update separately eases the crow to its parent's centre. That move and the walk share
 * _fromPos and _toPos, in local and world space respectively, so they must not overlap.
 */
#include "game/finale/CrowFinale.h"

#include <algorithm>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"
#include "game/actions/AnimationCurveDefinition.h"
#include "game/core/D.h"

using eng::Vector3;

ENG_REGISTER_ENUM(CrowFinale::AnimState, {{"None", CrowFinale::AnimState::None},
                                          {"Idle", CrowFinale::AnimState::Idle},
                                          {"IdleLooking", CrowFinale::AnimState::IdleLooking},
                                          {"WalkFlat", CrowFinale::AnimState::WalkFlat},
                                          {"WalkUp", CrowFinale::AnimState::WalkUp},
                                          {"WalkDown", CrowFinale::AnimState::WalkDown},
                                          {"Melt", CrowFinale::AnimState::Melt}});

void CrowFinale::Reflect(eng::TypeBuilder<CrowFinale>& t) {
    t.Base<eng::Behaviour>()
        .Field("animSystem", &CrowFinale::animSystem)
        .Field("characterVel", &CrowFinale::characterVel)
        .Field("walkUnits", &CrowFinale::walkUnits)
        .Field("numSteps", &CrowFinale::numSteps)
        .Field("_prevState", &CrowFinale::_prevState)
        .Field("_animState", &CrowFinale::_animState)
        .Field("_interp", &CrowFinale::_interp)
        .Field("_fromPos", &CrowFinale::_fromPos)
        .Field("_toPos", &CrowFinale::_toPos)
        .Field("HeadBone", &CrowFinale::HeadBone)
        .Field("itemToLookAt", &CrowFinale::itemToLookAt)
        .Field("animationCurve", &CrowFinale::animationCurve)
        .Field("headTurnAngle", &CrowFinale::headTurnAngle)
        .Field("headTurnSpeed", &CrowFinale::headTurnSpeed)
        .Field("curseSequence", &CrowFinale::curseSequence)
        .Field("_moveIntoCentre", &CrowFinale::_moveIntoCentre)
        .Field("_startTime", &CrowFinale::_startTime)
        .Field("_duration", &CrowFinale::_duration)
        .Target("StartMoving", &CrowFinale::StartMoving)
        .Target("TriggerMelt", &CrowFinale::TriggerMelt)
        .Target("MoveIntoCentre", &CrowFinale::MoveIntoCentre)
        .Target("StartHeadLook", &CrowFinale::StartHeadLook);
}

void CrowFinale::Start() {
    _fromPos = transform()->position();
    // The first unit of the walk is fixed here, from the pose at Start, and not when StartMoving
    // is called.
    _toPos = _fromPos + transform()->forward();
    if (eng::Animation* anim = animSystem.get()) {
        for (const char* name : {"Idle", "Walk", "WalkDown", "WalkUp", "Melt"}) {
            // Only Walk loops. The idle and step handlers take the end of their clip as the cue to
            // go on, so those clips must stop by themselves.
            if (eng::AnimationState* state = anim->GetState(name))
                state->SetWrapMode(std::string_view(name) == "Walk" ? eng::ClipWrapMode::Loop : eng::ClipWrapMode::Once);
            else
                D::Error("CrowFinale", objectName(), "has no clip", name, gameObject());
        }
    } else {
        D::Error("CrowFinale", objectName(), "has no animSystem", gameObject());
    }
    // A previous state of None differs from Idle, so the first LateUpdate enters Idle and starts
    // its clip.
    _prevState = AnimState::None;
    _animState = AnimState::Idle;
    if (HeadBone) prevLookDir = HeadBone->rotation();
    // With no curve assigned and no such object in the scene, the ease in Update is linear.
    if (!animationCurve)
        if (eng::GameObject* curveObject = eng::GameObject::Find("EaseInOutCurve"))
            animationCurve = curveObject->GetComponent<AnimationCurveDefinition>();
}

void CrowFinale::TriggerMelt() {
    // In None no handler runs, so this class neither starts nor samples clips while the curse
    // sequence plays.
    _animState = AnimState::None;
    StartRoutine(curseSequence.DoSequence());
}

void CrowFinale::MoveIntoCentre() {
    // Local space makes zero the parent's origin. Calling this again restarts the ease from
    // wherever the crow is now.
    _fromPos = transform()->localPosition();
    _toPos = Vector3(0.0f);
    _startTime = eng::Time::time();
    _moveIntoCentre = true;
}

void CrowFinale::Update() {
    if (!_moveIntoCentre) return;
    // A zero or negative duration finishes in one frame instead of dividing by zero. With
    // _duration 4, one second gives t = 0.25.
    const float t = _duration <= 0.0f ? 1.0f : (eng::Time::time() - _startTime) / _duration;
    float e = t;
    // The end is forced to exactly 1, so the crow lands on the centre whatever value the curve
    // ends with.
    if (t >= 1.0f) {
        e = 1.0f;
        _moveIntoCentre = false;
    } else if (animationCurve) {
        e = animationCurve->curve.Evaluate(t);
    }
    // The clamp keeps a curve that overshoots from carrying the crow past either end.
    transform()->SetLocalPosition(_fromPos + (_toPos - _fromPos) * std::clamp(e, 0.0f, 1.0f));
}

void CrowFinale::LateUpdate() {
    switch (_animState) {
    case AnimState::Idle: UpdateIdleState(); break;
    case AnimState::IdleLooking: UpdateIdleLookingState(); break;
    case AnimState::WalkFlat: UpdateWalkState(); break;
    case AnimState::WalkUp: UpdateWalkUpState(); break;
    case AnimState::WalkDown: UpdateWalkDownState(); break;
    case AnimState::None:
    case AnimState::Melt: break;
    }
    // Tracking the head in the other states lets IdleLooking start its turn from the pose last
    // shown, without a jump.
    if (HeadBone) prevLookDir = HeadBone->rotation();
}

eng::Renderer* CrowFinale::BodyRenderer() {
    eng::Renderer* body = animSystem ? animSystem->gameObject()->GetComponentInChildren<eng::Renderer>(true) : nullptr;
    if (!body && !_reportedMissingRenderer) {
        D::Error("CrowFinale", objectName(), "has no renderer under its animSystem; it cannot be shown or hidden",
                 gameObject());
        _reportedMissingRenderer = true;
    }
    return body;
}

void CrowFinale::SetVisible(bool visible) {
    if (eng::Renderer* body = BodyRenderer()) body->SetEnabled(visible);
}

bool CrowFinale::EnterState(AnimState state) {
    if (_prevState == state) return false;
    // This must come before _prevState is overwritten, because it reads the state being left to
    // decide how to move the transform.
    AutoPositionAfterAnimation();
    _prevState = state;
    return true;
}

// The step clips end half a unit along and half a unit across the edge, a
// quarter turn over it; the transform is brought there so the next clip
// starts where the last one left the body.
void CrowFinale::AutoPositionAfterAnimation() {
    eng::Transform* self = transform();
    // The axes are read before anything moves. With forward (0,0,1) and up (0,1,0), WalkDown
    // shifts by (0,-0.5,0.5) and leaves forward pointing down. A WalkUp from there shifts by the
    // same amount and turns back, so the pair goes one unit down and one along.
    const Vector3 forward = self->forward(), up = self->up(), right = self->right();
    float turn = 0.0f;
    if (_prevState == AnimState::WalkDown) {
        self->SetPosition(self->position() + (forward - up) * 0.5f);
        turn = 90.0f;
    } else if (_prevState == AnimState::WalkUp) {
        self->SetPosition(self->position() + (forward + up) * 0.5f);
        turn = -90.0f;
    } else {
        return;
    }
    // The turn is multiplied on the left because right is a world-space axis.
    self->SetRotation(eng::math::AngleAxis(turn, right) * self->rotation());
}

void CrowFinale::PlayClip(std::string_view name) {
    eng::Animation* anim = animSystem.get();
    if (anim && anim->GetState(name)) {
        // A clip that has run to its end must be rewound, or replaying it would not begin at the
        // first frame.
        anim->Rewind(name);
        anim->Play(name);
    } else if (!_reportedMissingClip) {
        D::Error("CrowFinale", objectName(), "cannot play clip", std::string(name), gameObject());
        // One flag serves all clip names, so after the first failure other missing clips stay
        // silent.
        _reportedMissingClip = true;
    }
}

bool CrowFinale::ClipPlaying() const { return animSystem && animSystem->isPlaying(); }

void CrowFinale::Sample() {
    if (animSystem) animSystem->Sample();
}

void CrowFinale::UpdateIdleState() {
    if (EnterState(AnimState::Idle)) {
        // The speed is drawn once per entry into Idle, not per repeat, so crows idling together
        // drift out of step.
        _idleSpeed = eng::Random::Range(0.75f, 1.25f);
        if (animSystem)
            if (eng::AnimationState* idle = animSystem->GetState("Idle")) idle->SetSpeed(_idleSpeed);
        PlayClip("Idle");
    }
    Sample();
    // Idle plays once by its wrap mode, so it is restarted by hand here.
    if (!ClipPlaying()) PlayClip("Idle");
}

void CrowFinale::UpdateIdleLookingState() {
    eng::Transform* head = HeadBone.get();
    if (!itemToLookAt || !head) return;
    eng::Transform* self = transform();
    const Vector3 offset = itemToLookAt->position() - self->position();
    // Too short an offset has no direction to normalise. The zero vector then fails the dot test
    // below at the default angle, and the head keeps its pose.
    const Vector3 d = eng::math::Magnitude(offset) < 0.00001f ? Vector3(0.0f) : eng::math::Normalized(offset);
    const Vector3 body = self->forward();
    eng::Quaternion target = head->rotation();
    // headTurnAngle sets a dot threshold, not an angle in degrees: 135 gives 1 - 0.75 = 0.25, a
    // cone of about 75 degrees either side of forward. The head must also be within a like cone of
    // the body; otherwise the target is its current pose.
    if (eng::math::Dot(body, d) > 1.0f - headTurnAngle / 180.0f && eng::math::Dot(head->forward(), body) > 0.25f)
        target = eng::math::LookRotation(d, head->up());
    // The blend starts from the last result, not the head's current pose, so the turn builds up
    // even if a clip has reset the bone. At 0.05 each call covers a twentieth of the remaining
    // turn.
    head->SetRotation(eng::math::Slerp(prevLookDir, target, headTurnSpeed));
    prevLookDir = head->rotation();
}

void CrowFinale::UpdateWalkState() {
    if (EnterState(AnimState::WalkFlat)) PlayClip("Walk");
    if (animSystem)
        if (eng::AnimationState* walk = animSystem->GetState("Walk")) walk->SetSpeed(characterVel * 0.5f);
    Sample();
    eng::Transform* self = transform();
    if (_interp < 1.0f) self->SetPosition(_fromPos + (_toPos - _fromPos) * _interp);
    // _interp is the fraction of the current unit. Since _toPos lies one unit ahead, characterVel
    // is in units per second.
    _interp += eng::Time::deltaTime() * characterVel;
    // With walkUnits 2, passing 1.02 leaves one unit and carries 0.02 into it, which keeps the
    // pace even. The next crossing brings the count to 0 and snaps to _toPos, so the half-unit
    // shifts of the steps start from an exact position.
    if (_interp > 1.0f) {
        walkUnits -= 1;
        if (walkUnits <= 0) {
            self->SetPosition(_toPos);
            _animState = AnimState::WalkDown;
        } else {
            _interp -= 1.0f;
            _fromPos = _toPos;
            _toPos = _toPos + self->forward();
        }
    }
}

void CrowFinale::UpdateWalkDownState() {
    if (EnterState(AnimState::WalkDown)) PlayClip("WalkDown");
    Sample();
    if (!ClipPlaying()) {
        // numSteps counts downward steps: 1 gives down then idle, 2 gives down, up, down, idle.
        numSteps -= 1;
        _animState = numSteps >= 1 ? AnimState::WalkUp : AnimState::Idle;
    }
}

void CrowFinale::UpdateWalkUpState() {
    if (EnterState(AnimState::WalkUp)) PlayClip("WalkUp");
    Sample();
    if (!ClipPlaying()) _animState = AnimState::WalkDown;
}

ENG_REGISTER_TYPE(CrowFinale);
