/*
 * Moves a walker over a graph of nav brushes, choosing its clip, position and rotation from the
 * kind of step it is taking. The shared state is the brush pair (last valid and target), the exit
 * and entry boundaries that join them, and interpT, the progress from 0 to 1. SelectLocoState
 * turns brush types and heights into a state, and UpdateStates runs that state's handler, which
 * places the transform and calls IncrementNodes when the step is over. Walking advances interpT by
 * time, while stairs, ladders and corners follow the length of a clip. The handler must run before
 * prevState is recorded, because climbing states detect their first frame by comparing the two.
 */
#include "game/character/BaseLocomotion.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <stdexcept>

#include "engine/anim/Animation.h"
#include "engine/reflect/Enum.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/character/CharacterLocomotion.h"
#include "game/character/DropShadow.h"
#include "game/character/WalkerSceneLinks.h"
#include "game/core/D.h"
#include "game/nav/NavBoundaryComponent.h"
#include "game/nav/NavBrushComponent.h"
#include "game/nav/NavBrushLink.h"
#include "game/nav/NavManager.h"

using eng::Quaternion;
using eng::Vector3;
using State = BaseLocomotion::LocomotionState;
using BrushType = NavBrushComponent::Type;

namespace {

// The height of a point over another along an up direction.
float Height(Vector3 point, Vector3 over, Vector3 up) { return glm::dot(point - over, up); }

// Both overloads dereference their argument, so callers check brushes and boundaries for null
// first.
Vector3 PositionOf(const eng::Component* c) { return c->transform()->position(); }
Vector3 PositionOf(const eng::GameObject* go) { return go->transform()->position(); }

// The up of the frame a stair brush is placed in. Stairs are measured along
// it, not along the walker's up: a flight tilted along its slope has its ends
// in its own plane, and the walker standing on it takes that plane's up, along
// which both ends read level with its centre.
Vector3 PlacementUp(const NavBrushComponent* stair) {
    // A stair brush without a parent is measured along world y.
    const eng::Transform* parent = stair->transform()->parent();
    return parent ? parent->up() : Vector3(0.0f, 1.0f, 0.0f);
}

} // namespace

ENG_REGISTER_ENUM(BaseLocomotion::LocomotionState,
                  {{"LocoEmpty", State::LocoEmpty},
                   {"LocoIdle", State::LocoIdle},
                   {"LocoIdleLadder", State::LocoIdleLadder},
                   {"LocoWalk", State::LocoWalk},
                   {"LocoStartLadder", State::LocoStartLadder},
                   {"LocoLadder", State::LocoLadder},
                   {"LocoEndLadder", State::LocoEndLadder},
                   {"LocoStartLadderDown", State::LocoStartLadderDown},
                   {"LocoLadderDown", State::LocoLadderDown},
                   {"LocoEndLadderDown", State::LocoEndLadderDown},
                   {"LocoStartStairsUp", State::LocoStartStairsUp},
                   {"LocoStairsUp", State::LocoStairsUp},
                   {"LocoEndStairsUp", State::LocoEndStairsUp},
                   {"LocoStartStairsDown", State::LocoStartStairsDown},
                   {"LocoStairsDown", State::LocoStairsDown},
                   {"LocoEndStairsDown", State::LocoEndStairsDown},
                   {"LocoWalkUpCorner", State::LocoWalkUpCorner},
                   {"LocoWalkDownCorner", State::LocoWalkDownCorner},
                   {"LocoStairsIdle", State::LocoStairsIdle},
                   {"LocoBlocked", State::LocoBlocked},
                   {"LocoCustomAnim", State::LocoCustomAnim}});

ENG_REGISTER_ENUM(BaseLocomotion::UpDownState,
                  {{"Down", BaseLocomotion::UpDownState::Down}, {"Up", BaseLocomotion::UpDownState::Up}});

void BaseLocomotion::CustomAnimRequest::Reflect(eng::TypeBuilder<CustomAnimRequest>& t) {
    t.Field("isPending", &CustomAnimRequest::isPending)
        .Field("animName", &CustomAnimRequest::animName)
        .Field("ignoreNav", &CustomAnimRequest::ignoreNav)
        .Field("blend", &CustomAnimRequest::blend)
        .Field("detachHat", &CustomAnimRequest::detachHat)
        .Field("dropShadowPosition", &CustomAnimRequest::dropShadowPosition)
        .Field("startNormalizeTime", &CustomAnimRequest::startNormalizeTime);
}

// The phase fields (_phaseClip, _phaseTime, _phaseClipMissing) are not listed; StartPhaseClip
// fills them when a climbing state is entered.
void BaseLocomotion::Reflect(eng::TypeBuilder<BaseLocomotion>& t) {
    t.Base<eng::Behaviour>()
        .Field("interpT", &BaseLocomotion::interpT)
        .Field("_lastValidBrush", &BaseLocomotion::_lastValidBrush)
        .Field("_exitBoundary", &BaseLocomotion::_exitBoundary)
        .Field("_entryBoundary", &BaseLocomotion::_entryBoundary)
        .Field("_targetBrush", &BaseLocomotion::_targetBrush)
        .Field("characterVel", &BaseLocomotion::characterVel)
        .Field("currentDir", &BaseLocomotion::currentDir)
        .Field("_walkAnimAuthoredSpeed", &BaseLocomotion::_walkAnimAuthoredSpeed)
        .Field("characterRotVel", &BaseLocomotion::characterRotVel)
        .Field("_shadow", &BaseLocomotion::_shadow)
        .Field("prevUpDownDir", &BaseLocomotion::prevUpDownDir)
        .Field("_locoState", &BaseLocomotion::_locoState)
        .Field("prevState", &BaseLocomotion::prevState)
        .Field("animSystem", &BaseLocomotion::animSystem)
        .Field("ladderSpeed", &BaseLocomotion::ladderSpeed)
        .Field("stairSpeed", &BaseLocomotion::stairSpeed)
        .Field("lookAtObject", &BaseLocomotion::lookAtObject)
        .Field("lookAtObjectTarget", &BaseLocomotion::lookAtObjectTarget)
        .Field("alwaysUseDefaultConnectionTolerance", &BaseLocomotion::alwaysUseDefaultConnectionTolerance)
        .Field("animSuffix", &BaseLocomotion::animSuffix)
        .Field("_customAnimRequest", &BaseLocomotion::_customAnimRequest)
        .Field("_walkRoundCorners", &BaseLocomotion::_walkRoundCorners)
        .Field("navAccess", &BaseLocomotion::navAccess)
        .Field("_magicPosCameraOffset", &BaseLocomotion::_magicPosCameraOffset)
        .Target("ClearLookAtTarget", &BaseLocomotion::ClearLookAtTarget);
}

// ---- read-only properties ---------------------------------------------------------

NavBrushComponent* BaseLocomotion::currentBrush() const { return interpT < 0.5f ? lastValidBrush() : targetBrush(); }

// A quaternion and its negative are the same rotation, so b is flipped onto a's side first to take
// the shorter way. With a = identity and b = -identity the dot is -1; after the flip any t gives
// identity, whereas without it t = 0.5 would sum to zero.
Quaternion BaseLocomotion::Nlerp(Quaternion a, Quaternion b, float t) {
    if (glm::dot(a, b) < 0.0f) b = -b;
    const Quaternion q = a * (1.0f - t) + b * t;
    const float len = glm::length(q);
    // From a zero rotation (a head not yet written) it lands on b.
    return len > 1e-6f ? q / len : b;
}

Vector3 BaseLocomotion::characterUp() const { return transform()->up(); }

// Depends on the numeric order of the enum. Counted from zero in the order of the registration
// table, LocoStartStairsUp is 10 and LocoEndStairsDown is 15. LocoStairsIdle lies outside that run
// and is tested by name, so a state inserted before the run would break the range.
bool BaseLocomotion::IsOnStairs() const {
    const int s = static_cast<int>(_locoState);
    return (s >= 10 && s <= 15) || _locoState == State::LocoStairsIdle;
}

// The same numeric dependence as IsOnStairs: 4 to 9 runs from LocoStartLadder to
// LocoEndLadderDown, with the ladder idle state tested separately.
bool BaseLocomotion::IsOnLadder() const {
    const int s = static_cast<int>(_locoState);
    return _locoState == State::LocoIdleLadder || (s >= 4 && s <= 9);
}

bool BaseLocomotion::IsWalkingAroundCorner() const {
    return _locoState == State::LocoWalkUpCorner || _locoState == State::LocoWalkDownCorner;
}

NavBrushComponent* BaseLocomotion::lastValidBrush() const { return _lastValidBrush.get(); }
NavBoundaryComponent* BaseLocomotion::exitBoundary() const { return _exitBoundary.get(); }
NavBoundaryComponent* BaseLocomotion::entryBoundary() const { return _entryBoundary.get(); }
NavBrushComponent* BaseLocomotion::targetBrush() const { return _targetBrush.get(); }

// ---- brush pairs ------------------------------------------------------------------------

void BaseLocomotion::SetLocomotionNodes(NavBrushComponent* brush, NavBoundaryComponent* brushEntryBoundary) {
    // Standing on one brush is written as a pair with equal ends and no exit. The entry boundary
    // is kept because GetBetweenBrushOrientation then faces the walker away from it.
    _exitBoundary = nullptr;
    _entryBoundary = brushEntryBoundary;
    _lastValidBrush = brush;
    _targetBrush = brush;
    UpdateAreTravelBrushesConnected();
}

void BaseLocomotion::SetLocomotionNodes(NavBrushComponent* brush, Vector3 direction) {
    if (!brush) return;
    std::vector<NavBoundaryComponent*> candidates;
    // Before the brush has built its boundary list, the boundaries are searched for among its
    // children instead.
    if (brush->boundariesBuilt()) {
        for (const auto& ref : brush->boundaries())
            if (ref) candidates.push_back(ref.get());
    } else {
        candidates = brush->gameObject()->GetComponentsInChildren<NavBoundaryComponent>();
    }
    // The boundary behind the walker: it faces along the direction as if it
    // had come in through it.
    NavBoundaryComponent* best = nullptr;
    // Scores are dots of unit vectors and so lie between -1 and 1; starting at -2 lets even a
    // boundary straight ahead win when it is the sole candidate. For direction (0,0,1), a boundary
    // behind the centre at z -0.5 scores 1, one at the side 0 and one in front -1. On a tie the
    // first candidate stays.
    float bestScore = -2.0f;
    const Vector3 brushPos = PositionOf(brush);
    for (NavBoundaryComponent* b : candidates) {
        const float score = glm::dot(eng::math::Normalized(PositionOf(b) - brushPos), -direction);
        if (score > bestScore) {
            bestScore = score;
            best = b;
        }
    }
    if (best) {
        SetLocomotionNodes(brush, best);
        return;
    }
    // With no boundary to have come through, the walker stands on the brush without an entry, and
    // GetRotationOnBrushFromBoundary then keeps its present rotation.
    _exitBoundary = nullptr;
    _entryBoundary = nullptr;
    _lastValidBrush = brush;
    _targetBrush = brush;
}

void BaseLocomotion::SetLocomotionNodes(NavBrushComponent* from, NavBrushComponent* to) {
    // Equal ends mean cancelling the step, which is allowed just for the brush the walker already
    // stands on. The entry boundary stays, so the standing walker still has a facing.
    if (from && from == to) {
        if (from != lastValidBrush()) throw std::runtime_error("Not allowed to set from and to brushes to same object.");
        _targetBrush = _lastValidBrush;
        _exitBoundary = nullptr;
        return;
    }
    // Both boundaries are looked up before any member is written, so a throw leaves the old pair
    // whole. A null brush also ends in the throw.
    NavBoundaryComponent* exit = from && to ? from->GetConnectionBoundary(to) : nullptr;
    NavBoundaryComponent* entry = from && to ? to->GetConnectionBoundary(from) : nullptr;
    if (!exit || !entry) throw std::runtime_error("Brushes not connected.");
    _exitBoundary = exit;
    _lastValidBrush = from;
    _entryBoundary = entry;
    _targetBrush = to;
    UpdateAreTravelBrushesConnected();
}

// A null brush, like a flat one, gives LocoIdle.
BaseLocomotion::LocomotionState BaseLocomotion::getCorrectIdleState(const NavBrushComponent* brush) {
    if (brush && brush->type == BrushType::Ladder) return State::LocoIdleLadder;
    if (brush && brush->type == BrushType::Stairs) return State::LocoStairsIdle;
    return State::LocoIdle;
}

// ---- connection check -------------------------------------------------------------------

bool BaseLocomotion::AreTravelBrushesConnected() {
    // The join is tested at most once a frame on this path. Setting a new pair through
    // SetLocomotionNodes refreshes it directly, since a result from earlier in the frame would
    // belong to the old pair.
    if (_lastTravelBrushConnectionCheckFrameIdx != eng::Time::frameCount()) UpdateAreTravelBrushesConnected();
    return _areTravelBrushesConnected;
}

void BaseLocomotion::UpdateAreTravelBrushesConnected() {
    NavManager* nav = SceneNavManager();
    // Without a manager neither the result nor the frame index changes, so the next query tries
    // again.
    if (!nav) return;
    _lastTravelBrushConnectionCheckFrameIdx = eng::Time::frameCount();
    float tolerance = NavManager::DefaultConnectionTolerance;
    // A step onto a piece that locks under the heroine needs a closer join.
    if (IsHeroineWalker() && !alwaysUseDefaultConnectionTolerance && !IsBrushPartOfLockableDraggable(lastValidBrush()) &&
        IsBrushPartOfLockableDraggable(targetBrush()))
        tolerance = 0.1f;
    _areTravelBrushesConnected = nav->TestNavBrushesAreStillConnected(lastValidBrush(), targetBrush(), tolerance);
}

bool BaseLocomotion::IsBrushPartOfLockableDraggable(const NavBrushComponent* brush) {
    if (!brush) return false;
    // The search starts at the parent and climbs to the root, so a component on the brush's own
    // object does not count. One matching component on any ancestor is enough, provided its
    // lockWhenCharacterPresent reads true.
    for (const eng::Transform* t = brush->transform()->parent(); t; t = t->parent())
        for (const auto& c : t->gameObject()->components()) {
            if (c->IsDestroyed()) continue;
            if ((WalkerSceneLinks::IsOfType(c.get(), "Draggable") ||
                 WalkerSceneLinks::IsOfType(c.get(), "RotationToMovement")) &&
                WalkerSceneLinks::ReadBool(c.get(), "lockWhenCharacterPresent", false))
                return true;
        }
    return false;
}

// ---- state selection and dispatch ---------------------------------------------------------

BaseLocomotion::LocomotionState BaseLocomotion::SelectLocoState(NavBrushComponent* from, NavBrushComponent* to) {
    // Blocking outranks the brush pair. When it has just ended, EndBlockedState runs here before a
    // new state is picked, so this method is more than a query and calling it has effects.
    if (IsBlocked()) return State::LocoBlocked;
    if (_locoState == State::LocoBlocked) EndBlockedState();
    if (from == to) return getCorrectIdleState(from);
    if (!from || !to) return State::LocoIdle;
    const Vector3 up = characterUp();
    const bool fromStairs = from->type == BrushType::Stairs, toStairs = to->type == BrushType::Stairs;
    const bool fromLadder = from->type == BrushType::Ladder, toLadder = to->type == BrushType::Ladder;
    if (fromStairs) {
        if (!toStairs) {
            NavBoundaryComponent* b = from->GetConnectionBoundary(to);
            if (!b) return State::LocoStairsIdle;
            // Leaving stairs compares the stair's own centre with the exit boundary. A centre at
            // height 1.0 and an exit at 1.5 give -0.5, so the walker leaves upwards; a centre
            // level with or above the exit counts as down.
            return Height(PositionOf(from), PositionOf(b), PlacementUp(from)) < 0.0f ? State::LocoEndStairsUp
                                                                                      : State::LocoEndStairsDown;
        }
        NavBoundaryComponent* b = to->GetConnectionBoundary(from);
        // Stairs to stairs without a joining boundary has no rule of its own: stand.
        if (!b) return State::LocoStairsIdle;
        // Between two stairs it is the next brush that is compared with the join. With the join at
        // 1.5 and the next centre at 2.0 the height is +0.5, which means up; zero counts as down.
        return Height(PositionOf(to), PositionOf(b), PlacementUp(to)) > 0.0f ? State::LocoStairsUp
                                                                              : State::LocoStairsDown;
    }
    if (toStairs) {
        NavBoundaryComponent* b = to->GetConnectionBoundary(from);
        if (!b) {
            Stop();
            return State::LocoIdle;
        }
        return Height(PositionOf(to), PositionOf(b), PlacementUp(to)) > 0.0f ? State::LocoStartStairsUp
                                                                              : State::LocoStartStairsDown;
    }
    if (fromLadder) {
        if (!toLadder) {
            NavBoundaryComponent* b = from->GetConnectionBoundary(to);
            if (!b) return State::LocoIdleLadder;
            // The same test as for leaving stairs, but along the walker's own up, since
            // PlacementUp applies to stairs alone.
            return Height(PositionOf(from), PositionOf(b), up) < 0.0f ? State::LocoEndLadder : State::LocoEndLadderDown;
        }
        NavBoundaryComponent* b = to->GetConnectionBoundary(from);
        if (!b) return State::LocoIdleLadder;
        return Height(PositionOf(to), PositionOf(b), up) > 0.0f ? State::LocoLadder : State::LocoLadderDown;
    }
    if (toLadder) {
        NavBoundaryComponent* b = to->GetConnectionBoundary(from);
        if (!b) return State::LocoIdleLadder;
        return Height(PositionOf(to), PositionOf(b), up) > 0.0f ? State::LocoStartLadder : State::LocoStartLadderDown;
    }
    const bool bothFlat = from->type == BrushType::Flat && to->type == BrushType::Flat;
    const bool teleporter = from->hasPermanentConnections() && to->hasPermanentConnections();
    // A corner needs two flat brushes that are not both permanently connected, a join that holds
    // now, and normals nearly at right angles or beyond. With unit normals, floor to floor gives a
    // dot of 1 and a 60 degree ramp 0.5, both plain walking; floor to wall gives 0 and goes on to
    // the corner choice.
    if (!bothFlat || teleporter || !AreTravelBrushesConnected() ||
        glm::dot(from->worldNormal(), to->worldNormal()) >= 0.1f)
        return State::LocoWalk;
    // A corner of about a right angle or sharper.
    NavBoundaryComponent* b = to->GetConnectionBoundary(from);
    // A walker that may not round corners stands still instead of walking through the edge.
    if (!b || !_walkRoundCorners) return State::LocoIdle;
    return Height(PositionOf(to), PositionOf(b), up) > 0.0f ? State::LocoWalkUpCorner : State::LocoWalkDownCorner;
}

void BaseLocomotion::UpdateStates() {
    switch (_locoState) {
    case State::LocoEmpty: break;
    case State::LocoIdle: UpdateIdleState(); break;
    case State::LocoIdleLadder: UpdateIdleLadderState(); break;
    case State::LocoWalk: UpdateWalkState(); break;
    case State::LocoStairsIdle: UpdateStairsIdle(); break;
    case State::LocoBlocked: UpdateBlockedState(); break;
    case State::LocoCustomAnim: UpdateCustomAnimState(); break;
    // Stair, ladder and corner states share one handler, because they all run on the same clip
    // phase.
    default: UpdateClimbState(); break;
    }
    // Recorded after the handler, which may itself have changed _locoState. If it were written
    // earlier, UpdateClimbState would not see a state as newly entered and would not start its
    // clip.
    prevState = _locoState;
}

// ---- handlers -----------------------------------------------------------------------------

void BaseLocomotion::UpdateWalkState() {
    // The clip's speed follows the walker's so that the feet keep pace: characterVel 3 with an
    // authored speed of 2 plays at 1.5. An authored speed of zero freezes the clip instead of
    // dividing by it.
    const std::string clip = "Walk" + animSuffix;
    PlayClip(clip);
    if (eng::Animation* anim = animSystem.get())
        if (eng::AnimationState* state = anim->GetState(clip))
            state->SetSpeed(_walkAnimAuthoredSpeed != 0.0f ? characterVel / _walkAnimAuthoredSpeed : 0.0f);
    NavBrushComponent* target = targetBrush();
    // The target can be destroyed or switched off in mid-step, so it is checked again on each
    // update before being used.
    if (!target || !target->gameObject()->activeInHierarchy()) {
        Stop();
        return;
    }
    NavBrushComponent* last = lastValidBrush();
    if (last && last->hasPermanentConnections() && target->hasPermanentConnections()) {
        // Into a doorway: the step is done at once and the walker hides.
        interpT = 1.0f;
        transform()->SetPosition(PositionOf(target));
        HideCharacter();
    }
    // Skipped after a doorway step, which has set interpT to 1 and already placed the walker on
    // the target.
    if (interpT < 1.0f) {
        const Quaternion rotation = GetBetweenBrushOrientation(interpT);
        const Vector3 position = GetBetweenBrushPosition(interpT);
        transform()->SetPositionAndRotation(position, rotation);
        const bool ontoLockable =
            IsHeroineWalker() && !IsBrushPartOfLockableDraggable(last) && IsBrushPartOfLockableDraggable(target);
        // A broken join stops the walker up to this point of the step; beyond it the step is
        // finished anyway. Normally that is 0.6, so a break at 0.7 is ignored, but the heroine
        // stepping onto a locking piece is watched to the very end.
        const float threshold = ontoLockable ? 1.0f : 0.6f;
        if (interpT <= threshold && !AreTravelBrushesConnected()) Stop();
    }
    // characterVel counts brushes per second: at 2 and a frame of 0.016 s the step advances by
    // 0.032. The excess is carried into the next step, so 1.02 becomes 0.02 and the pace does not
    // depend on where frames fall.
    interpT += eng::Time::deltaTime() * characterVel;
    if (interpT > 1.0f) {
        interpT -= 1.0f;
        IncrementNodes();
    }
    NavBrushComponent* newTarget = targetBrush();
    // last is still the brush from before IncrementNodes, while newTarget is read afresh. Between
    // permanently connected brushes the walker is turned towards the first boundary that is not
    // permanent, which makes it face out of the doorway.
    if (last && newTarget && last->hasPermanentConnections() && newTarget->hasPermanentConnections()) {
        for (const auto& ref : newTarget->boundaries()) {
            NavBoundaryComponent* b = ref.get();
            if (!b || b->permanentConnection) continue;
            currentDir = -eng::math::Normalized(PositionOf(newTarget) - PositionOf(b));
            transform()->SetRotation(eng::math::LookRotation(currentDir, characterUp()));
            break;
        }
    }
}

void BaseLocomotion::UpdateCustomAnimState() {
    CustomAnimRequest& request = _customAnimRequest;
    // A request is started once, and the flag is then cleared so that later frames let the clip
    // run on.
    if (request.isPending) {
        if (eng::Animation* anim = animSystem.get()) {
            if (request.blend) anim->CrossFade(request.animName, 1.0f);
            else anim->Play(request.animName);
            if (request.startNormalizeTime != 0.0f)
                if (eng::AnimationState* state = anim->GetState(request.animName))
                    state->SetNormalizedTime(request.startNormalizeTime);
        }
        request.isPending = false;
    }
    if (ClipPlaying()) {
        // With ignoreNav the transform is left alone. Otherwise the walker is put back on its
        // brush each frame, so it follows a brush that moves while the clip plays.
        if (!request.ignoreNav)
            if (NavBrushComponent* last = lastValidBrush())
                transform()->SetPositionAndRotation(BrushPositionWithDepth(last), GetBetweenBrushOrientation(0.0f));
        return;
    }
    // The idle handler runs in the same update, so the frame in which the clip ends is already
    // handled as idle.
    _locoState = State::LocoIdle;
    UpdateIdleState();
}

void BaseLocomotion::UpdateBlockedState() {
    PlayClip("Idle");
    // Placed anew each update so that a blocked walker rides along with its brush. The fixed 0
    // keeps it in the facing of the step's start.
    if (NavBrushComponent* last = lastValidBrush())
        transform()->SetPositionAndRotation(BrushPositionWithDepth(last), GetBetweenBrushOrientation(0.0f));
}

void BaseLocomotion::UpdateStairsIdle() {
    // The idle pose depends on the last direction of travel, which the stair and ladder phases
    // leave in prevUpDownDir.
    PlayClip((prevUpDownDir == UpDownState::Up ? "StairsUpIdle" : "StairsDownIdle") + animSuffix);
    if (NavBrushComponent* last = lastValidBrush())
        transform()->SetPositionAndRotation(PositionOf(last), GetBetweenBrushOrientation(interpT));
}

void BaseLocomotion::UpdateIdleLadderState() {
    const bool up = prevUpDownDir == UpDownState::Up;
    PlayClip(up ? "LadderUpIdle" : "LadderDownIdle");
    NavBrushComponent* target = targetBrush();
    NavBrushComponent* last = lastValidBrush();
    if (!target || !last) return;
    const Vector3 outward = eng::math::Normalized(target->worldNormal());
    // After going up the walker faces the ladder, against its outward normal; after going down it
    // faces away from it.
    currentDir = eng::math::Normalized(up ? -outward : outward);
    transform()->SetPositionAndRotation(PositionOf(last), eng::math::LookRotation(currentDir, target->transform()->up()));
}

// ---- stair, ladder and corner phases -------------------------------------------------------

void BaseLocomotion::StartPhaseClip(const std::string& name, bool stopAll, bool sampled, float speed, bool rewind) {
    // Resets the clock that stands in for a clip. _phaseClipMissing is also set when there is no
    // animation system at all, so phases still come to an end then.
    _phaseClip = name;
    _phaseTime = 0.0f;
    eng::Animation* anim = animSystem.get();
    eng::AnimationState* s = anim ? anim->GetState(name) : nullptr;
    _phaseClipMissing = s == nullptr;
    if (!s) {
        // Timed by the walk pace instead, so a flight is not skipped in a frame a brush.
        if (anim && _missingClipsLogged.insert(name).second)
            D::Error("Missing locomotion clip", name, "- the phase is timed by the walk pace", gameObject());
        return;
    }
    anim->Play(name, stopAll ? eng::PlayMode::StopAll : eng::PlayMode::StopSameLayer);
    // Rewinding matters for middle clips that are played again from the start for each brush.
    if (rewind) s->SetNormalizedTime(0.0f);
    s->SetSpeed(speed);
    if (sampled) anim->Sample();
}

// Progress of the current phase from 0 to 1, read from the clip or from the substitute clock. At
// characterVel 2 a phase without a clip lasts half a second, as long as a walking step.
float BaseLocomotion::PhaseTime() {
    if (_phaseClipMissing) return _phaseTime;
    eng::Animation* anim = animSystem.get();
    eng::AnimationState* s = anim ? anim->GetState(_phaseClip) : nullptr;
    return s ? s->normalizedTime() : 0.0f;
}

bool BaseLocomotion::PhaseEnded() const { return _phaseClipMissing ? _phaseTime >= 1.0f : !ClipPlaying(); }

void BaseLocomotion::EaseLadderDirection(Vector3 v, bool up) {
    // Easing between opposite vectors would pass through zero, which has no direction. Going up, v
    // = (0,0,1) becomes (-1,0,1), aside by 45 degrees; going down with up = (0,1,0) it becomes
    // (0.1,0,1), a slight nudge.
    if (glm::dot(v, currentDir) < -0.99f) {
        // Facing almost exactly away: turn aside rather than through a zero direction.
        v = up ? v + Vector3(-v.z, 0.0f, v.x) : v + 0.1f * eng::math::Normalized(glm::cross(characterUp(), v));
    }
    // Covers a share of the remaining gap per frame: characterRotVel 10 at 0.02 s closes a fifth
    // of it.
    currentDir += (v - currentDir) * characterRotVel * eng::Time::deltaTime();
    currentDir = eng::math::Normalized(currentDir);
}

Vector3 BaseLocomotion::GetStairPosition() {
    NavBrushComponent* last = lastValidBrush();
    NavBrushComponent* target = targetBrush();
    if (!last) return transform()->position();
    const Vector3 lastPos = PositionOf(last);
    if (!target) return lastPos;
    // Slides the brush centre along the view line towards the camera when the target lies higher,
    // so that the walker is drawn in the target's plane.
    const Vector3 p = CalculateMagicPlayerProjection(lastPos, lastPos, PositionOf(target), characterUp());
    const Vector3 d = p - lastPos;
    // The limit is a squared length. A shift of 0.3 gives 0.09 and is used as it is. A shift of 1
    // is used just when the two joining boundaries lie apart in the world (squared gap over 0.2);
    // if they touch, the brush centre serves.
    if (glm::dot(d, d) <= 0.1f) return p;
    NavBoundaryComponent* e = last->GetConnectionBoundary(target);
    NavBoundaryComponent* f = target->GetConnectionBoundary(last);
    if (!e || !f) return lastPos;
    const Vector3 gap = PositionOf(e) - PositionOf(f);
    // Stairs that meet the next brush only on screen: one unit further along the projection.
    if (glm::dot(gap, gap) > 0.2f) return p + eng::math::Normalized(d);
    return lastPos;
}

Vector3 BaseLocomotion::LadderDownExitPosition() {
    NavBrushComponent* last = lastValidBrush();
    if (!last) return transform()->position();
    Vector3 p = PositionOf(last);
    NavBoundaryComponent* entry = entryBoundary();
    NavBoundaryComponent* exit = exitBoundary();
    if (!entry || !exit) return p;
    const Vector3 f = CameraForward();
    // Negative when the entry boundary is nearer the camera than the exit. With forward (0,0,1),
    // an exit at z 5 and an entry at z 2, it is -3 and the walker is pulled 3 units nearer, which
    // does not shift it on screen under an orthographic camera. An entry further away leaves it in
    // place.
    const float along = glm::dot(PositionOf(entry) - PositionOf(exit), f);
    const float ff = glm::dot(f, f);
    if (along < 0.0f && ff >= FLT_MIN) p += f * along / ff;
    return p;
}

void BaseLocomotion::CheckAndUpdateStairDisconnection() {
    NavBrushComponent* last = lastValidBrush();
    if (!last || last->hasPermanentConnections() || AreTravelBrushesConnected()) return;
    // A break in the first half puts the walker back on the brush it was leaving, still facing the
    // same way; from the midpoint on, the step counts as done and the pair advances.
    if (PhaseTime() < 0.5f) {
        SetLocomotionNodes(last, transform()->forward());
        Stop();
    } else {
        IncrementNodes();
        interpT = 0.0f;
    }
}

void BaseLocomotion::UpdateClimbState() {
    const State state = _locoState;
    const bool entering = state != prevState;
    // Not on the entry frame, when _phaseClipMissing still describes the previous phase.
    // StartPhaseClip zeroes the clock there.
    if (!entering && _phaseClipMissing) _phaseTime += eng::Time::deltaTime() * characterVel;
    NavBrushComponent* last = lastValidBrush();
    NavBrushComponent* target = targetBrush();
    if (!last || !target) {
        // Nothing to climb between: stand.
        _locoState = getCorrectIdleState(last);
        return;
    }
    eng::Transform& tr = *transform();
    const Vector3 up = characterUp();
    // Reads the brush at the moment of the call, so after IncrementNodes it gives the new
    // position. The locals last and target still hold the old pair.
    auto lastPos = [this] { return PositionOf(lastValidBrush()); };
    auto between = [this](float t) { return GetBetweenBrushOrientation(t); };
    auto lookAlong = [&](Vector3 d) { tr.SetRotation(eng::math::LookRotation(d, up)); };
    auto outwardOf = [](const NavBrushComponent* b) { return eng::math::Normalized(b->worldNormal()); };
    // Tells wall-like brushes from gentle ones; the ladder loop repeats its clip just between two
    // of these.
    auto steep = [](const NavBrushComponent* b) { return b && b->normal.y < 0.3f; };
    const std::string stairsSuffix = animSuffix;
    // The middle states restart their own clip when the next pair calls for them again.
    auto restart = [&](const std::string& clip, float speed) {
        StartPhaseClip(clip, false, false, speed, true);
        interpT = 0.0f;
    };

    switch (state) {
    case State::LocoStartLadder:
        prevUpDownDir = UpDownState::Up;
        if (entering) StartPhaseClip("LadderUpIn", true, true, ladderSpeed, false);
        tr.SetPosition(lastPos());
        EaseLadderDirection(-outwardOf(target), true);
        tr.SetRotation(between(interpT));
        if (PhaseEnded()) IncrementNodes();
        break;
    case State::LocoLadder:
    case State::LocoLadderDown: {
        // Inside this case up is a flag and hides the up vector; lookAlong still uses the vector
        // it captured.
        const bool up = state == State::LocoLadder;
        prevUpDownDir = up ? UpDownState::Up : UpDownState::Down;
        const std::string clip = up ? "LadderUpClimb" : "LadderDownClimb";
        if (entering) {
            StartPhaseClip(clip, up, !up, ladderSpeed, true);
            interpT = 0.0f;
            currentDir = up ? -outwardOf(target) : outwardOf(target);
            lookAlong(currentDir);
            tr.SetPosition(lastPos());
        }
        tr.SetRotation(between(interpT));
        if (!PhaseEnded()) {
            const float t = PhaseTime();
            if (t >= 1.0f) interpT = t;
            if (up) lookAlong(currentDir);
            tr.SetPosition(lastPos());
        } else {
            IncrementNodes();
            NavBrushComponent* l = lastValidBrush();
            NavBrushComponent* g = targetBrush();
            // When the next pair is another rung, _locoState can stay equal to prevState, so the
            // entry branch would not fire. The clip is therefore restarted here and the walker
            // moved to the new brush at once.
            if (l && g && l != g && steep(l) && steep(g)) {
                restart(clip, ladderSpeed);
                tr.SetPosition(lastPos());
            }
        }
        break;
    }
    case State::LocoEndLadder:
        if (entering) {
            StartPhaseClip("LadderUpOut", false, false, ladderSpeed, false);
            tr.SetPosition(lastPos());
            currentDir = -outwardOf(last);
            lookAlong(currentDir);
        }
        tr.SetRotation(between(interpT));
        if (!PhaseEnded()) {
            tr.SetPosition(lastPos());
        } else {
            IncrementNodes();
            interpT = 0.0f;
        }
        break;
    case State::LocoStartLadderDown:
        prevUpDownDir = UpDownState::Down;
        if (entering) StartPhaseClip("LadderDownIn", false, false, ladderSpeed, false);
        EaseLadderDirection(outwardOf(target), false);
        tr.SetRotation(between(interpT));
        tr.SetPosition(lastPos());
        if (PhaseEnded()) {
            IncrementNodes();
            interpT = 0.0f;
        }
        break;
    case State::LocoEndLadderDown:
        if (entering) {
            StartPhaseClip("LadderDownOut", false, false, ladderSpeed, false);
            interpT = 0.0f;
            // Holds just if the clip has already ended; otherwise LadderDownExitPosition replaces
            // it a few lines below.
            tr.SetPosition(CalculateMagicPlayerProjection(lastPos(), lastPos(), PositionOf(target), up));
            currentDir = outwardOf(last);
            lookAlong(currentDir);
        }
        tr.SetRotation(between(interpT));
        if (!PhaseEnded()) tr.SetPosition(LadderDownExitPosition());
        else IncrementNodes();
        break;
    case State::LocoStartStairsUp:
    case State::LocoStartStairsDown:
    case State::LocoEndStairsUp:
    case State::LocoEndStairsDown: {
        const bool start = state == State::LocoStartStairsUp || state == State::LocoStartStairsDown;
        const bool goingUp = state == State::LocoStartStairsUp || state == State::LocoEndStairsUp;
        const char* base = start ? (goingUp ? "StairsUpIn" : "StairsDownIn") : (goingUp ? "StairsUpOut" : "StairsDownOut");
        // The end phases leave prevUpDownDir as the climb set it.
        if (start) prevUpDownDir = goingUp ? UpDownState::Up : UpDownState::Down;
        if (entering) StartPhaseClip(base + stairsSuffix, start, start, stairSpeed, false);
        if (start) tr.SetPosition(GetStairPosition());
        // The turn towards the next brush keeps step with the clip: halfway through the clip the
        // rotation is halfway too.
        interpT = PhaseTime();
        tr.SetRotation(between(interpT));
        if (!PhaseEnded()) {
            if (!start) tr.SetPosition(GetStairPosition());
            // Only while the clip plays: once it has ended the step is over.
            CheckAndUpdateStairDisconnection();
        } else {
            IncrementNodes();
            // After a start phase no reset is made here, because the middle stair states zero
            // interpT on entry.
            if (!start) interpT = 0.0f;
        }
        break;
    }
    case State::LocoStairsUp:
        prevUpDownDir = UpDownState::Up;
        if (entering) {
            StartPhaseClip("StairsUpClimb" + stairsSuffix, true, false, stairSpeed, true);
            interpT = 0.0f;
        }
        interpT = PhaseTime();
        tr.SetRotation(between(interpT));
        if (!PhaseEnded()) {
            tr.SetPosition(lastPos());
        } else {
            IncrementNodes();
            // Standing pairs are ruled out first, then SelectLocoState is asked whether the new
            // pair continues upwards. If so, the clip restarts here for the same reason as on
            // ladders.
            if (lastValidBrush() != targetBrush() &&
                SelectLocoState(lastValidBrush(), targetBrush()) == State::LocoStairsUp) {
                restart("StairsUpClimb" + stairsSuffix, stairSpeed);
                tr.SetPosition(lastPos());
            }
        }
        break;
    case State::LocoStairsDown:
        prevUpDownDir = UpDownState::Down;
        if (entering) {
            StartPhaseClip("StairsDownClimb" + stairsSuffix, true, false, stairSpeed, true);
            interpT = 0.0f;
        }
        if (!PhaseEnded()) {
            const float t = PhaseTime();
            // Going down, the facing is held as it was at the start until the clip time reaches 1,
            // unlike going up, where it turns throughout.
            if (t >= 1.0f) interpT = t;
            tr.SetPosition(GetStairPosition());
            tr.SetRotation(between(interpT));
        } else {
            IncrementNodes();
            if (lastValidBrush() != targetBrush() &&
                SelectLocoState(lastValidBrush(), targetBrush()) == State::LocoStairsDown) {
                restart("StairsDownClimb" + stairsSuffix, stairSpeed);
                tr.SetPosition(GetStairPosition());
                tr.SetRotation(between(interpT));
            }
        }
        break;
    case State::LocoWalkUpCorner:
    case State::LocoWalkDownCorner:
        if (entering)
            StartPhaseClip(state == State::LocoWalkUpCorner ? "WalkUp" : "WalkDown", true, true, ladderSpeed, false);
        if (!PhaseEnded()) {
            tr.SetPositionAndRotation(lastPos(), between(0.0f));
        } else {
            // LocoEmpty has no work in UpdateStates. If it is still set when prevState is
            // recorded, a following corner counts as newly entered and starts its clip again.
            _locoState = State::LocoEmpty;
            interpT = 1.0f;
            tr.SetPositionAndRotation(lastPos(), between(0.0f));
            IncrementNodes();
        }
        break;
    default: break;
    }
}

// ---- requests, showing, shadow ------------------------------------------------------------

void BaseLocomotion::RequestCustomAnim(const std::string& animName, bool ignoreNav, bool blend, bool detachHat,
                                       eng::Transform* dropShadowPosition, float startNormalizeTime) {
    // Just stores the request, replacing one not yet started. Nothing plays until
    // UpdateCustomAnimState runs and finds isPending set.
    _customAnimRequest.animName = animName;
    _customAnimRequest.ignoreNav = ignoreNav;
    _customAnimRequest.blend = blend;
    _customAnimRequest.detachHat = detachHat;
    _customAnimRequest.dropShadowPosition = dropShadowPosition;
    _customAnimRequest.startNormalizeTime = startNormalizeTime;
    _customAnimRequest.isPending = true;
}

// Chooses the entry boundary behind the given direction. As it also sets both ends to the last
// valid brush, a step in progress is dropped; with no such brush nothing happens.
void BaseLocomotion::FaceDirection(Vector3 direction) { SetLocomotionNodes(lastValidBrush(), direction); }

void BaseLocomotion::HideCharacter() {
    for (eng::Renderer* r : gameObject()->GetComponentsInChildren<eng::Renderer>()) r->SetEnabled(false);
}

void BaseLocomotion::ShowCharacter() {
    // Enables all the renderers it finds, whatever their state was before HideCharacter.
    for (eng::Renderer* r : gameObject()->GetComponentsInChildren<eng::Renderer>()) r->SetEnabled(true);
}

void BaseLocomotion::UpdateShadow() {
    if (DropShadow* s = _shadow.get()) s->PosParentUpdate();
}

// Adds the flag and keeps the access bits already set.
void BaseLocomotion::InitBase() { navAccess |= NavAccessFlags::NotBlocked; }

void BaseLocomotion::ClearLookAtTarget() {
    lookAtObjectTarget = nullptr;
    lookAtObject = false;
}

// During a custom clip the shadow can be tied to a given transform, for clips that carry the
// figure away from its ground point.
Vector3 BaseLocomotion::getShadowRootPosition() {
    if (_locoState == State::LocoCustomAnim)
        if (eng::Transform* t = _customAnimRequest.dropShadowPosition.get()) return t->position();
    return transform()->position();
}

float BaseLocomotion::getShadowIntensity() {
    if (_locoState == State::LocoCustomAnim)
        if (eng::Transform* t = _customAnimRequest.dropShadowPosition.get()) {
            // Height of the walker above the shadow point along its own up. The shadow fades
            // linearly: at 1.5 units it is 0.5, from 3 units on it is 0, and below the point it
            // stays at 1.
            const float h = glm::dot(characterUp(), transform()->position() - t->position());
            return eng::math::Clamp01(1.0f - h / 3.0f);
        }
    return 1.0f;
}

// ---- placement between brushes --------------------------------------------------------------

Vector3 BaseLocomotion::GetBetweenBrushPosition(float t) {
    NavBrushComponent* last = lastValidBrush();
    NavBrushComponent* target = targetBrush();
    if (!last) return transform()->position();
    NavBoundaryComponent* exit = exitBoundary();
    NavBoundaryComponent* entry = entryBoundary();
    // Without a full pair there is no path to follow, so the walker stays at the brush's nav
    // position.
    if (!exit || !entry || !target) {
        return PointWithDepth(last->GetNavPosition(), last);
    }
    const bool connected = AreTravelBrushesConnected();
    // The path has two straight legs, start to join and join to end. A sound join is the midpoint
    // of the two boundaries; a broken one uses the exit for the first half and the entry for the
    // second, so the walker jumps the gap at 0.5.
    Vector3 join = connected ? (PositionOf(exit) + PositionOf(entry)) * 0.5f
                             : (t < 0.5f ? PositionOf(exit) : PositionOf(entry));
    Vector3 s = last->GetNavPosition();
    if (IsDepthReferenceValid(last)) {
        const Vector3 ref = PositionOf(last->depthReferenceObject.get());
        s = CalculateFromDepthReference(s, ref);
        join = CalculateFromDepthReference(join, ref);
    }
    Vector3 e = target->GetNavPosition();
    if (IsDepthReferenceValid(target)) {
        const Vector3 ref = PositionOf(target->depthReferenceObject.get());
        e = CalculateFromDepthReference(e, ref);
        // With a broken join the target's reference leaves the join point alone, so it keeps the
        // depth it was given so far.
        if (connected) join = CalculateFromDepthReference(join, ref);
    }
    // Each leg takes half of t: 0.25 is halfway from the start to the join, 0.75 halfway from the
    // join to the end.
    Vector3 p = t < 0.5f ? s + eng::math::Clamp01(2.0f * t) * (join - s)
                         : join + eng::math::Clamp01(2.0f * (t - 0.5f)) * (e - join);
    if (connected) return CalculateMagicPlayerProjection(p, s, e, characterUp());
    // Broken join: both planes from the side the walker is on now.
    const Vector3 side = interpT < 0.5f ? s : e;
    return CalculateMagicPlayerProjection(p, side, side, characterUp());
}

Quaternion BaseLocomotion::GetBetweenBrushOrientation(float t) {
    NavBrushComponent* last = lastValidBrush();
    NavBrushComponent* target = targetBrush();
    NavBoundaryComponent* exit = exitBoundary();
    NavBoundaryComponent* entry = entryBoundary();
    if (exit && entry && last && target) {
        // Begins facing the exit boundary and ends facing away from the entry boundary, which in a
        // straight run is the same direction.
        const Quaternion a = GetRotationOnBrushTowardsBoundary(last, exit);
        const Quaternion b = GetRotationOnBrushFromBoundary(target, entry);
        // A broken join turns at once instead of gradually.
        if (!AreTravelBrushesConnected()) t = eng::math::RoundHalfEven(t);
        return Nlerp(a, b, eng::math::Clamp01(t));
    }
    return GetRotationOnBrushFromBoundary(target, entry);
}

Vector3 BaseLocomotion::CalculateFromDepthReference(Vector3 p, Vector3 r) const {
    const Vector3 f = CameraForward();
    // The missing depth along the view. With forward (0,0,1), a point at z 2 and a reference at z
    // 7, d is 5 and the point moves to z 7. Moving along the view keeps its screen position under
    // an orthographic camera; the half unit taken off the reference is in world y.
    const float d = glm::dot(r - Vector3(0.0f, 0.5f, 0.0f), f) - glm::dot(p, f);
    return p + f * d;
}

bool BaseLocomotion::IsDepthReferenceValid(const NavBrushComponent* brush) const {
    if (!brush) return false;
    eng::GameObject* ref = brush->depthReferenceObject.get();
    if (!ref) return false;
    // Two rules exclude each other. With this flag the reference must itself carry a brush that is
    // connected now; without it the reference must lie on or in front of the brush's plane, so one
    // behind the surface is ignored.
    if (brush->depthRefOnlyWhenConnected) {
        NavBrushComponent* refBrush = ref->GetComponent<NavBrushComponent>();
        NavManager* nav = SceneNavManager();
        return refBrush && nav &&
               nav->TestNavBrushesAreStillConnected(brush, refBrush, NavManager::DefaultConnectionTolerance);
    }
    return glm::dot(brush->worldNormal(), ref->transform()->position() - PositionOf(brush)) >= 0.0f;
}

Vector3 BaseLocomotion::CalculateMagicPlayerProjection(Vector3 c, Vector3 f, Vector3 t, Vector3 up) const {
    const Vector3 forward = CameraForward();
    // Surfaces seen edge-on or from below are left alone.
    if (glm::dot(up, forward) > -0.02f) return c;
    const Vector3 n = eng::math::Normalized(-forward);
    const Vector3 u = eng::math::Normalized(up);
    // Cosine between the direction to the camera and the surface's up, which turns a height into a
    // distance along the view line.
    const float k = glm::dot(n, u);
    float e1 = 0.0f, e2 = 0.0f;
    if (std::fabs(k) >= 8.0f * FLT_MIN) {
        e1 = glm::dot(f - c, u) / k;
        e2 = glm::dot(t - c, u) / k;
    }
    // Takes the plane nearer the camera so that neither surface covers the walker. With up
    // (0,1,0), forward (0,-0.6,0.8), f level with c and t 3 higher, k is 0.6 and the distances are
    // 0 and 5. The point moves by (0,3,-4), up onto t's plane and towards the camera.
    return c - forward * std::max(e1, e2);
}

Quaternion BaseLocomotion::GetRotationOnBrushTowardsBoundary(const NavBrushComponent* brush,
                                                             const NavBoundaryComponent* b) const {
    if (!brush || !b) return transform()->rotation();
    const Vector3 d = ProjectDirectionIntoBrushPlane(PositionOf(b) - PositionOf(brush), brush);
    return eng::math::LookRotation(d, brush->transform()->up());
}

Quaternion BaseLocomotion::GetRotationOnBrushFromBoundary(const NavBrushComponent* brush,
                                                          const NavBoundaryComponent* b) const {
    if (!brush || !b) return transform()->rotation();
    // Runs from the boundary to the centre, the reverse of GetRotationOnBrushTowardsBoundary: the
    // walker faces as if it had just come in. Without a brush or boundary the present rotation is
    // kept.
    const Vector3 d = ProjectDirectionIntoBrushPlane(PositionOf(brush) - PositionOf(b), brush);
    return eng::math::LookRotation(d, brush->transform()->up());
}

Vector3 BaseLocomotion::ProjectDirectionIntoBrushPlane(Vector3 dir, const NavBrushComponent* brush) {
    const Vector3 u = brush->transform()->up();
    const float a = glm::dot(dir, u);
    const Vector3 d = eng::math::Normalized(dir - u * a);
    // The direction ran straight along the brush's up, so nothing is left in the plane, and the
    // normal decides instead. For dir (0,2,0), up (0,1,0) and normal (0,0,1) the result is
    // (0,0,-1), facing the surface; a downward dir gives (0,0,1), facing away from it.
    if (d == Vector3(0.0f)) {
        const Vector3 n = eng::math::Normalized(brush->worldNormal());
        return a > 0.0f ? -n : n;
    }
    return d;
}

Vector3 BaseLocomotion::GetFaceBrushDirection(const NavBrushComponent* brushToFace,
                                              const NavBrushComponent* ownBrush) const {
    if (!ownBrush || !brushToFace) return transform()->forward();
    Vector3 point;
    // A linked brush is faced through a boundary of the link, not its centre. Without a link its
    // centre is used, and the walker's own brush keeps the present forward.
    if (NavBrushLink* link = ownBrush->GetLinkToBrush(brushToFace)) {
        NavBoundaryComponent* own = link->GetOtherBoundary(brushToFace);
        if (!own) return transform()->forward();
        point = PositionOf(own);
    } else if (brushToFace == ownBrush) {
        return transform()->forward();
    } else {
        point = PositionOf(brushToFace);
    }
    return ProjectDirectionIntoBrushPlane(point - PositionOf(ownBrush), ownBrush);
}

Quaternion BaseLocomotion::GetFaceBrushRotation(const NavBrushComponent* brushToFace,
                                                const NavBrushComponent* ownBrush) const {
    const Vector3 d = GetFaceBrushDirection(brushToFace, ownBrush);
    return eng::math::LookRotation(d, ownBrush ? ownBrush->transform()->up() : characterUp());
}

// ---- helpers ------------------------------------------------------------------------------

NavManager* BaseLocomotion::SceneNavManager() { return NavManager::ForScene(); }

void BaseLocomotion::PlayClip(std::string_view name) {
    if (eng::Animation* anim = animSystem.get()) anim->Play(name);
}

// Asks the animation system as a whole, not about one clip. Without a system the answer is false,
// so a custom clip ends at once.
bool BaseLocomotion::ClipPlaying() const {
    const eng::Animation* anim = animSystem.get();
    return anim && anim->isPlaying();
}

// A null brush counts as having no valid reference, so the point comes back unchanged.
// BrushPositionWithDepth, by contrast, needs a brush.
Vector3 BaseLocomotion::PointWithDepth(Vector3 p, const NavBrushComponent* brush) const {
    if (!IsDepthReferenceValid(brush)) return p;
    return CalculateFromDepthReference(p, PositionOf(brush->depthReferenceObject.get()));
}

Vector3 BaseLocomotion::BrushPositionWithDepth(const NavBrushComponent* brush) const {
    return PointWithDepth(PositionOf(brush), brush);
}

// Without a main camera the view is taken to run along world z, so the projections still have a
// direction.
Vector3 BaseLocomotion::CameraForward() {
    eng::Camera* main = eng::Camera::main();
    return main ? main->transform()->forward() : Vector3(0.0f, 0.0f, 1.0f);
}

// Tests the object's run-time type, so classes derived from CharacterLocomotion count as well.
bool BaseLocomotion::IsHeroineWalker() const { return dynamic_cast<const CharacterLocomotion*>(this) != nullptr; }

ENG_REGISTER_TYPE(BaseLocomotion);
