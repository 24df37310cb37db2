/*
 * Drives a crow that patrols the nav brush graph on its own. The walker base holds the current
 * step as a last valid brush, a target brush and interpT; the code here picks the next brush,
 * decides when the crow is blocked or stands still, and overrides the shadow hooks. LateUpdate is
 * the hub: eyes first, then either a custom animation, a walking state or standing, and last
 * shadow, head, scream and melt. InitNav must have placed the crow before anything past the eyes
 * runs. Screams and melts are requested through flags that a later step of the frame consumes, so
 * the order inside LateUpdate matters. The blink holder is the one piece of state shared between
 * crows.
 */
#include "game/ai/AIController.h"

#include <array>
#include <cmath>
#include <exception>

#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/Reset.h"
#include "engine/reflect/Enum.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"
#include "game/audio/AnimationAudioEventController.h"
#include "game/character/CharacterLocomotion.h"
#include "game/core/D.h"
#include "game/core/RenderDebug.h"
#include "game/nav/NavBoundaryComponent.h"
#include "game/nav/NavBrushComponent.h"
#include "game/nav/NavBrushLink.h"
#include "game/nav/NavManager.h"
#include "game/scene/GameScene.h"

using eng::Quaternion;
using eng::Vector2;
using eng::Vector3;
using State = BaseLocomotion::LocomotionState;

ENG_REGISTER_ENUM(AIController::AIBehaviorMode, {{"WalkUpWalls", AIController::AIBehaviorMode::WalkUpWalls},
                                                 {"NoWalkUpWalls", AIController::AIBehaviorMode::NoWalkUpWalls},
                                                 {"Idle", AIController::AIBehaviorMode::Idle},
                                                 {"Sleeping", AIController::AIBehaviorMode::Sleeping}});
ENG_REGISTER_ENUM(AIController::TextureAnimState, {{"Blink", AIController::TextureAnimState::Blink},
                                                   {"Normal", AIController::TextureAnimState::Normal},
                                                   {"Amazed", AIController::TextureAnimState::Amazed}});

namespace {

// The blink holder is static, so it does not go away with one crow's fields; this ties its release
// to the engine's reset.
const eng::ResetRegistration s_reset(100, [] { AIController::ReleaseBlink(); });

// Dereferences its argument, so a caller has to rule out null first.
Vector3 PositionOf(const eng::Component* c) { return c->transform()->position(); }

// Null is never contained, even if the list holds an empty reference; otherwise a missing brush
// would match that entry.
bool Contains(const std::vector<eng::Ref<NavBrushComponent>>& list, const NavBrushComponent* brush) {
    if (!brush) return false;
    for (const auto& ref : list)
        if (ref.get() == brush) return true;
    return false;
}

// Eye frames are laid out in steps of a third of the texture, so EyeOffset moves by this much per
// cell.
constexpr float kThird = 1.0f / 3.0f;

} // namespace

// Registers fields and parameterless action methods by name. References that Start looks up, such
// as playerCharacter, and running state such as prevLookDir are not listed; a new field that must
// be reachable by name has to be added here.
void AIController::Reflect(eng::TypeBuilder<AIController>& t) {
    t.Base<BaseLocomotion>()
        .Field("frame", &AIController::frame)
        .Field("frameIncrement", &AIController::frameIncrement)
        .Field("textureAnimState", &AIController::textureAnimState)
        .Field("prevTextureAnimState", &AIController::prevTextureAnimState)
        .Field("mesh", &AIController::mesh)
        .Field("behaviorMode", &AIController::behaviorMode)
        .Field("_lastNextNavCheckFrameIdx", &AIController::_lastNextNavCheckFrameIdx)
        .Field("uniqueRandomValue", &AIController::uniqueRandomValue)
        .Field("isOnScreen", &AIController::isOnScreen)
        .Field("ForceIdle", &AIController::ForceIdle)
        .Field("IdleSitting", &AIController::IdleSitting)
        .Field("blackingNavPoints", &AIController::blackingNavPoints)
        .Field("PathCompleteNavPoints", &AIController::PathCompleteNavPoints)
        .Field("startNav", &AIController::startNav)
        .Field("startTargetNav", &AIController::startTargetNav)
        .Field("triggerMelt", &AIController::triggerMelt)
        .Field("melting", &AIController::melting)
        .Field("headTurnSpeed", &AIController::headTurnSpeed)
        .Field("headLookAngleLimit", &AIController::headLookAngleLimit)
        .Field("maxEyeCameraAngle", &AIController::maxEyeCameraAngle)
        .Field("headLookDirFlatness", &AIController::headLookDirFlatness)
        .Field("HeadBone", &AIController::HeadBone)
        .Field("chest", &AIController::chest)
        .Field("triggerScream", &AIController::triggerScream)
        .Field("forceScream", &AIController::forceScream)
        .Field("_blockedStartTime", &AIController::_blockedStartTime)
        .Field("minBlockedTime", &AIController::minBlockedTime)
        .Target("ChangeBehaviorWalkUpWalls", &AIController::ChangeBehaviorWalkUpWalls)
        .Target("ChangeBehaviorNoWalkUpWalls", &AIController::ChangeBehaviorNoWalkUpWalls)
        .Target("TriggerScream", &AIController::TriggerScream)
        .Target("ForceScream", &AIController::ForceScream)
        .Target("ForceScreamOff", &AIController::ForceScreamOff)
        .Target("TriggerMeltAndDestroy", &AIController::TriggerMeltAndDestroy)
        .Target("SetCrowIdle", &AIController::SetCrowIdle)
        .Target("StopSitting", &AIController::StopSitting)
        .Target("SetCrowWalking", &AIController::SetCrowWalking)
        .Target("StartLookingAtObject", &AIController::StartLookingAtObject)
        .Target("StopLookingAtObject", &AIController::StopLookingAtObject)
        .Target("StartAmazedEyes", &AIController::StartAmazedEyes)
        .Target("StopAmazedEyes", &AIController::StopAmazedEyes);
}

// ---- lifecycle ------------------------------------------------------------------------------

void AIController::Awake() {
    // Assume visible until SetOnScreen says otherwise, because LateUpdate does no stepping for an
    // off-screen crow.
    isOnScreen = true;
    // Crows walk in world space: a parent that moves would carry them off their brushes.
    if (transform()->parent()) transform()->SetParent(nullptr, true);
}

void AIController::Start() {
    // Recorded before InitBase, so it is the spot where the crow was set down; ResetToStart falls
    // back to it when there is no start brush.
    _startPosition = transform()->position();
    _walkRoundCorners = true;
    uniqueRandomValue = eng::Random::Value();
    InitBase();
    _audioEventController = gameObject()->GetComponentInChildren<AnimationAudioEventController>();
    // Without a player playerCharacter stays empty, and HeroineOccupies then answers false for
    // every brush. A look-at target that is already set is kept; her shadow root is only the
    // default.
    if (eng::GameObject* player = GameScene::player()) {
        playerCharacter = player->GetComponent<CharacterLocomotion>();
        if (!lookAtObjectTarget)
            if (CharacterLocomotion* her = playerCharacter.get()) lookAtObjectTarget = her->shadowRootTransform;
    }
}

// Only the crow that holds the blink may release it here; otherwise disabling one crow would let a
// second blink start while another is still running.
void AIController::OnDisable() {
    if (s_blinkHolder.get() == this) ReleaseBlink();
}

// ---- placement on the graph -------------------------------------------------------------------

void AIController::InitNav() {
    // A start brush that is already set wins; the search below the crow's pan point is the
    // fallback.
    NavBrushComponent* start = startNav.get();
    if (!start) {
        if (NavManager* nav = SceneNavManager())
            start = nav->FindNavBrushBelowPanPoint(GameScene::WorldToPanPoint(transform()->position()), false);
        if (!start) eng::Log::Error("No nav brush for " + objectName(), gameObject());
    }
    // Unplaced: the crow only animates its eyes until it is placed.
    if (!start) return;
    const Vector3 forward = transform()->forward();
    NavBrushComponent* next = startTargetNav ? startTargetNav.get() : FindNextAINavBrush(start, forward);
    // Try a real step first. A crow that is forced idle and sitting, has no next brush, or would
    // enter a forbidden one stands on the start brush instead, facing its current forward.
    const bool stepped = next && !(ForceIdle && IdleSitting) && !IsBlackingNavPoint(next) && TryStep(start, next);
    if (!stepped) SetLocomotionNodes(start, forward);
    currentDir = forward;
    // Remember the brushes actually used, so ResetToStart can return to them. References that were
    // already set are left alone.
    if (!startNav) startNav = lastValidBrush();
    if (!startTargetNav) startTargetNav = targetBrush();
}

void AIController::Teleport(NavBrushComponent* brush) {
    if (!brush) return;
    // Moves the crow first, then makes the graph agree by standing it on the same brush, so the
    // two do not drift apart.
    transform()->SetPosition(PositionOf(brush));
    SetLocomotionNodes(brush, transform()->forward());
}

void AIController::WalkTo(NavBrushComponent* brush) {
    try {
        // Goes straight to SetLocomotionNodes, without the forbidden-brush and access checks of
        // FindNextAINavBrush; a pair that cannot be joined is logged and not passed on to the
        // caller.
        SetLocomotionNodes(lastValidBrush(), brush);
    } catch (const std::exception& e) {
        D::Error("Crow", objectName(), "cannot walk to", brush ? brush->objectName() : std::string("none"), e.what(),
                 gameObject());
    }
}

void AIController::ResetToStart() {
    NavBrushComponent* start = startNav.get();
    NavBrushComponent* target = startTargetNav.get();
    if (!start) {
        // Never placed on the graph: back where it stood when it started.
        transform()->SetPosition(_startPosition);
        return;
    }
    bool stepped = false;
    // A missing target, or one equal to the start, is no step and goes to the standing case below.
    if (target && target != start) {
        try {
            SetLocomotionNodes(start, target);
            // No log is needed on failure: stepped stays false and the crow stands on the start
            // brush.
            stepped = true;
        } catch (const std::exception&) {
        }
    }
    if (!stepped) SetLocomotionNodes(start, transform()->forward());
    const Vector3 from = PositionOf(start);
    const Vector3 to = target ? PositionOf(target) : from;
    // Places the crow at the start of the step. With no target both ends are the start brush, so
    // the projection gets a segment of zero length.
    transform()->SetPosition(CalculateMagicPlayerProjection(from, from, to, transform()->up()));
}

// ---- the next brush -------------------------------------------------------------------------

bool AIController::IsBlackingNavPoint(const NavBrushComponent* brush) const { return Contains(blackingNavPoints, brush); }

// Only NoWalkUpWalls narrows the choice of links; Idle and Sleeping get the same flags as
// WalkUpWalls.
NavAccessFlags AIController::GetBehaviorAccessFlags() const {
    return behaviorMode == AIBehaviorMode::NoWalkUpWalls ? NavAccessFlags::CrowGrounded : NavAccessFlags::Crow;
}

// Sorts the usable neighbours of the brush into four directions relative to travel, then picks one
// by turn preference. A neighbour counts only if its link carries an allowed flag, it is not
// forbidden and the nav manager still finds the two brushes connected. Returns null when nothing
// fits, and the caller then stands still.
NavBrushComponent* AIController::FindNextAINavBrush(NavBrushComponent* decisionBrush, Vector3 travelDirection) {
    if (!decisionBrush) return nullptr;
    NavManager* nav = SceneNavManager();
    const Vector3 up = decisionBrush->transform()->up();
    // Flattens travel into the brush's plane so the turns are made on its surface: with up (0, 1,
    // 0), a direction of (1, -1, 0) becomes (1, 0, 0).
    const Vector3 d = travelDirection - up * glm::dot(travelDirection, up);
    // The order must match TurnDecision, since the loop index is compared with Backward and the
    // selection reads the results by position.
    const std::array<Vector3, 4> directions = {
        eng::math::Normalized(d),
        eng::math::Normalized(eng::math::Rotate(eng::math::AngleAxis(-90.0f, up), d)),
        eng::math::Normalized(eng::math::Rotate(eng::math::AngleAxis(90.0f, up), d)),
        eng::math::Normalized(-d),
    };
    const NavAccessFlags mask = GetBehaviorAccessFlags();
    const Vector3 brushPos = PositionOf(decisionBrush);
    std::array<NavBoundaryComponent*, 4> found{};
    for (int k = 0; k < 4; ++k) {
        const bool backward = k == static_cast<int>(TurnDecision::Backward);
        for (const auto& ref : decisionBrush->boundaries()) {
            NavBoundaryComponent* boundary = ref.get();
            if (!boundary) continue;
            // A dot product above 0.9 means within about 26 degrees, so a boundary can match at
            // most one of four directions that lie 90 degrees apart.
            const bool facing = glm::dot(eng::math::Normalized(PositionOf(boundary) - brushPos), directions[k]) > 0.9f;
            if (!facing) continue;
            for (NavBrushLink* link : boundary->links) {
                if (!HasAnyFlag(link->flags, mask)) continue;
                NavBoundaryComponent* other = link->GetOtherBoundary(boundary);
                NavBrushComponent* otherBrush = other ? other->parentBrush() : nullptr;
                if (!otherBrush) continue;
                // The brush just left may be taken only as a turn back. Without this a bend in the
                // graph could offer it as a side turn.
                if (!backward && otherBrush == lastValidBrush()) continue;
                if (IsBlackingNavPoint(otherBrush)) continue;
                if (!nav || !nav->TestNavBrushesAreStillConnected(decisionBrush, otherBrush)) continue;
                // The search goes on after a hit, so if several links fit one direction the last
                // one wins.
                found[k] = other;
            }
        }
    }
    const bool straight = found[0], left = found[1], right = found[2], back = found[3];
    NavBoundaryComponent* chosen = nullptr;
    // A side is taken only when it is the sole one free. At a T-junction with both left and right
    // open and nothing ahead, the crow turns back, or gets null if the way back is closed too.
    if (straight) chosen = found[0];
    else if (left && !right) chosen = found[1];
    else if (right && !left) chosen = found[2];
    else if (back) chosen = found[3];
    return chosen ? chosen->parentBrush() : nullptr;
}

Vector3 AIController::TravelDirectionInto(const NavBrushComponent* brush) const {
    // Without an entry boundary the brush position is subtracted from itself, giving a zero
    // direction.
    const NavBoundaryComponent* entry = entryBoundary();
    return PositionOf(brush) - (entry ? PositionOf(entry) : PositionOf(brush));
}

bool AIController::TryStep(NavBrushComponent* from, NavBrushComponent* next) {
    // A missing next brush or a step onto the same brush is an ordinary no, so it returns false
    // without a log entry.
    if (!next || next == from) return false;
    try {
        SetLocomotionNodes(from, next);
        return true;
    } catch (const std::exception& e) {
        D::Error("Crow", objectName(), "cannot step from", from->objectName(), "to", next->objectName(), e.what(),
                 gameObject());
        return false;
    }
}

bool AIController::StepOn(NavBrushComponent* from, NavBrushComponent* next) {
    // Read before TryStep, so the fallback uses the boundary of the arrival and not one that a
    // step might have set.
    NavBoundaryComponent* entry = entryBoundary();
    if (TryStep(from, next)) return true;
    // Stands on the brush, the way it came in kept.
    SetLocomotionNodes(from, entry);
    return false;
}

// Ends the current step: the target becomes the brush stood on, and the next target is chosen from
// there.
void AIController::IncrementNodes() {
    NavBrushComponent* target = targetBrush();
    if (!target) return;
    NavBrushComponent* next = nullptr;
    // Only a crow that has really travelled looks onward. One already standing passes a null next,
    // so StepOn keeps it there and LateUpdate searches again later.
    if (target != lastValidBrush()) {
        next = FindNextAINavBrush(target, TravelDirectionInto(target));
        _lastNextNavCheckFrameIdx = eng::Time::frameCount();
    }
    if (StepOn(target, next)) {
        NavBrushComponent* l = lastValidBrush();
        NavBrushComponent* g = targetBrush();
        // Both ends must have permanent connections. The return skips the reset below, which would
        // make the crow walk the gap from 0.
        if (l->hasPermanentConnections() && g->hasPermanentConnections()) {
            // Through a door or teleporter pair: the crossing takes no time.
            interpT = 1.0f;
            return;
        }
    }
    interpT = 0.0f;
}

// ---- blocking ---------------------------------------------------------------------------------

bool AIController::HeroineOccupies(const NavBrushComponent* brush) const {
    // A brush counts as hers from the moment she heads for it until she has left it. Without a
    // player, or for a null brush, the answer is no.
    const CharacterLocomotion* her = playerCharacter.get();
    return her && brush && (her->lastValidBrush() == brush || her->targetBrush() == brush);
}

bool AIController::IsBlocked() {
    // Comes first so that a crow told to idle is not held by a block still running out.
    if (ForceIdle) return false;
    // Once begun, a block lasts at least minBlockedTime, which prevents flicker when she steps on
    // and off. Blocked at 10.0 with a minimum of 1.0, the crow stays blocked until 11.0 even if
    // she leaves at 10.2. A start time of 0 means no block has begun.
    if (_blockedStartTime != 0.0f && eng::Time::time() - _blockedStartTime < minBlockedTime) return true;
    NavBrushComponent* last = lastValidBrush();
    NavBrushComponent* target = targetBrush();
    if (target == last) return false;
    NavManager* nav = SceneNavManager();
    const bool joined = nav && nav->TestNavBrushesAreStillConnected(target, last);
    // While the two brushes are joined, either can block; once they have come apart, only the
    // brush being left counts.
    const bool occupied = joined ? HeroineOccupies(last) || HeroineOccupies(target) : HeroineOccupies(last);
    if (!occupied) return false;
    const CharacterLocomotion* her = playerCharacter.get();
    // If she is heading for the brush the crow is leaving around a corner, let it finish the
    // corner and not stop halfway.
    if (her && her->targetBrush() == last && IsWalkingAroundCorner()) return false;
    // Development builds show who blocks the crow.
    if (her) RenderDebug::DrawLine(transform()->position() + transform()->up(), her->transform()->position(), eng::Color(1, 0, 0, 1), -1.0f);
    return true;
}

void AIController::StartBlockedState() { _blockedStartTime = eng::Time::time(); }

void AIController::UpdateBlockedState() {
    // Stamps the time only on entering the state. Stamping every frame would keep restarting the
    // minimum time, and the block would not end.
    if (prevState != State::LocoBlocked) StartBlockedState();
    eng::Animation* anim = animSystem.get();
    // The full-body scream waits while the layered one is still playing.
    if (anim && !anim->IsPlaying("ScreamDelta")) PlayClip("Scream");
    NavBrushComponent* last = lastValidBrush();
    if (!last) return;
    // interpT is not advanced here, so the crow holds its place between the brushes while it turns
    // to face her.
    const Vector3 p = PointWithDepth(GetBetweenBrushPosition(interpT), last);
    const CharacterLocomotion* her = playerCharacter.get();
    transform()->SetPositionAndRotation(p, GetFaceBrushRotation(her ? her->currentBrush() : nullptr, currentBrush()));
}

// ---- standing and stopping ----------------------------------------------------------------------

void AIController::UpdateIdleState() {
    PlayClip("Idle");
    NavBrushComponent* last = lastValidBrush();
    if (!last) return;
    // Stopped in the middle of a step, the crow settles on the target brush, so last and target
    // become the same.
    if (targetBrush() != last) SetLocomotionNodes(targetBrush(), entryBoundary());
    // Asks for the last valid brush again, because the call above may have changed it.
    transform()->SetPositionAndRotation(BrushPositionWithDepth(lastValidBrush()), GetBetweenBrushOrientation(0.0f));
}

void AIController::Stop() {
    // Restarts the wait that LateUpdate keeps before it looks for a next brush.
    _lastNextNavCheckFrameIdx = eng::Time::frameCount();
    NavBrushComponent* last = lastValidBrush();
    if (!last) return;
    // Keeps the heading through the stop: toward the exit when in the middle of a step, from the
    // entry to the centre when standing, otherwise the current forward. The crow is put back on
    // the brush it was leaving, with interpT at 0 to match.
    Vector3 direction = transform()->forward();
    if (last != targetBrush() && exitBoundary()) direction = PositionOf(exitBoundary()) - PositionOf(last);
    else if (last == targetBrush() && entryBoundary()) direction = PositionOf(last) - PositionOf(entryBoundary());
    SetLocomotionNodes(last, direction);
    interpT = 0.0f;
    SetLocoState(getCorrectIdleState(last));
    transform()->SetRotation(GetBetweenBrushOrientation(0.0f));
}

void AIController::SetCrowIdle() {
    // Stop works with the flags as they were; ForceIdle then keeps LateUpdate from stepping or
    // searching until SetCrowWalking clears it.
    Stop();
    ForceIdle = true;
}

void AIController::StopSitting() {
    Stop();
    IdleSitting = false;
}

void AIController::SetCrowWalking() {
    ForceIdle = false;
    // The first search comes at least _navWaitFrames later, not in the same frame.
    _lastNextNavCheckFrameIdx = eng::Time::frameCount();
}

void AIController::TriggerMeltAndDestroy() {
    // Two flags for two stages: UpdateUpperBodyDelta takes triggerMelt to request the clip, while
    // melting lasts until LateUpdate deactivates the object.
    triggerMelt = true;
    melting = true;
}

// ---- the frame --------------------------------------------------------------------------------

void AIController::SampleAnimation() {
    if (eng::Animation* anim = animSystem.get()) anim->Sample();
}

// Needs both brushes, which LateUpdate has checked. Places the crow at interpT along the step, so
// one forced idle partway does not jump to a brush centre.
void AIController::PlaceStanding() {
    NavBrushComponent* last = lastValidBrush();
    NavBrushComponent* target = targetBrush();
    const Vector3 lastPos = PositionOf(last), targetPos = PositionOf(target);
    Vector3 p = lastPos + interpT * (targetPos - lastPos);
    Vector3 from = lastPos;
    // The target's depth reference is applied first and the last brush's on top of that result, so
    // swapping the two can change the outcome.
    if (eng::GameObject* ref = target->depthReferenceObject.get()) from = CalculateFromDepthReference(from, ref->transform()->position());
    if (eng::GameObject* ref = last->depthReferenceObject.get()) from = CalculateFromDepthReference(from, ref->transform()->position());
    const Vector3 forward = CameraForward();
    // The position is projected only when both brush normals point toward the camera; otherwise
    // the plain interpolation stands.
    if (glm::dot(target->worldNormal(), forward) < 0.0f && glm::dot(last->worldNormal(), forward) < 0.0f)
        p = CalculateMagicPlayerProjection(p, from, targetPos, transform()->up());
    transform()->SetPositionAndRotation(p, GetBetweenBrushOrientation(0.0f));
}

void AIController::LateUpdate() {
    // Runs before the early returns, so the eyes also animate on a crow that is unplaced or off
    // screen.
    UpdateTextureAnimation();
    if (!lastValidBrush() || !targetBrush()) return;
    if (!isOnScreen) {
        // Off screen the crow holds its place: no step, shadow, head or scream.
        transform()->SetPositionAndRotation(GetBetweenBrushPosition(interpT),
                                            GetBetweenBrushOrientation(exitBoundary() ? interpT : 0.0f));
        return;
    }
    // A custom animation takes precedence over walking and standing, both when newly requested and
    // while its state lasts.
    if (_customAnimRequest.isPending || locoState() == State::LocoCustomAnim) {
        SetLocoState(State::LocoCustomAnim);
        UpdateStates();
        SampleAnimation();
    } else {
        // A blocked crow stays in this branch even with ForceIdle set or both brushes equal, so
        // that SelectLocoState can choose what follows the block.
        if ((!ForceIdle && lastValidBrush() != targetBrush()) || locoState() == State::LocoBlocked) {
            SetLocoState(SelectLocoState(lastValidBrush(), targetBrush()));
            UpdateStates();
            SampleAnimation();
        } else if (lastValidBrush() && targetBrush()) {
            if (eng::Animation* anim = animSystem.get()) {
                if (!IdleSitting) {
                    PlayClip("Idle");
                } else if (!anim->IsPlaying("SittingScream")) {
                    PlayClip("Sitting");
                    // Varies the sitting speed from crow to crow so that a group does not move in
                    // step: a random value of 0 gives 0.75, 0.5 gives 1.0 and 1 gives 1.25.
                    if (eng::AnimationState* s = anim->GetState("Sitting")) s->SetSpeed(0.75f + 0.5f * uniqueRandomValue);
                }
            }
            PlaceStanding();
            // A standing crow searches only every few frames: after a check in frame 100 the next
            // comes in frame 106. The wait restarts whether or not a brush is found.
            if (!ForceIdle && eng::Time::frameCount() - _lastNextNavCheckFrameIdx >= _navWaitFrames) {
                NavBrushComponent* target = targetBrush();
                NavBrushComponent* next = FindNextAINavBrush(target, TravelDirectionInto(target));
                _lastNextNavCheckFrameIdx = eng::Time::frameCount();
                StepOn(target, next);
            }
        }
        // Checked after stepping, so a crow that has just arrived on a listed brush is idled
        // before it sets off again. ForceIdle is set anew for as long as that brush stays its last
        // valid one.
        if (Contains(PathCompleteNavPoints, lastValidBrush())) ForceIdle = true;
    }
    // The head is turned after the body has been placed, because its aim uses the crow's up and
    // the head's position.
    UpdateShadow();
    UpdateAutoHeadMovement();
    UpdateUpperBodyDelta();
    // Only once the melt has been taken and played out: a melt still waiting
    // behind a scream must not make the crow vanish unseen.
    if (melting && locoState() == State::LocoIdle && !triggerMelt && !_customAnimRequest.isPending) {
        melting = false;
        gameObject()->SetActive(false);
    }
}

// ---- shadow hooks -------------------------------------------------------------------------------

float AIController::CornerClipTime() const {
    // Any state other than LocoWalkDownCorner reads the WalkUp clip. Without the component or the
    // clip the result is -1, which CornerClipBeforeHalf counts as the first half.
    const eng::Animation* anim = animSystem.get();
    const eng::AnimationState* s =
        anim ? anim->GetState(locoState() == State::LocoWalkDownCorner ? "WalkDown" : "WalkUp") : nullptr;
    return s ? s->normalizedTime() : -1.0f;
}

bool AIController::CornerClipBeforeHalf() const { return CornerClipTime() < 0.5f; }

Vector3 AIController::getShadowUp() {
    const State s = locoState();
    // Around a corner the shadow's up does not turn gradually; it switches from the last brush's
    // normal to the target's at the middle of the clip.
    if (s == State::LocoEmpty || IsWalkingAroundCorner()) {
        NavBrushComponent* brush = CornerClipBeforeHalf() ? lastValidBrush() : targetBrush();
        if (brush) return brush->worldNormal();
    }
    return characterUp();
}

Vector3 AIController::getShadowRootPosition() {
    if (ForceIdle) {
        // Sitting moves the shadow a quarter unit forward along the crow's facing.
        if (IdleSitting) return transform()->position() + 0.25f * transform()->forward();
        return BaseLocomotion::getShadowRootPosition();
    }
    if (IsWalkingAroundCorner()) {
        // Uses the same halfway switch as getShadowUp, so position and up change together.
        NavBrushComponent* brush = CornerClipBeforeHalf() ? lastValidBrush() : targetBrush();
        if (brush) return PositionOf(brush);
    } else if (locoState() == State::LocoEmpty) {
        if (NavBrushComponent* brush = currentBrush()) return PositionOf(brush);
    }
    return BaseLocomotion::getShadowRootPosition();
}

float AIController::getShadowIntensity() {
    // Fades the shadow out around the moment it switches brushes: clip time 0 gives 1, 0.25 gives
    // 0.5, 0.5 gives 0 and 1 gives 1 again. A missing clip (-1) is raised to 0 and so gives full
    // strength.
    if (IsWalkingAroundCorner()) return std::fabs(std::max(CornerClipTime(), 0.0f) - 0.5f) * 2.0f;
    return BaseLocomotion::getShadowIntensity();
}

// ---- eyes ---------------------------------------------------------------------------------------

Vector2 AIController::EyeOffset(int f) {
    static const std::array<Vector2, 8> sheet = {
        Vector2(-kThird, kThird), Vector2(-kThird, 0.0f),   Vector2(-kThird, -kThird), Vector2(0.0f, kThird),
        Vector2(-kThird, -kThird), Vector2(-kThird, 0.0f), Vector2(-kThird, kThird),  Vector2(0.0f, -kThird),
    };
    // Frames outside 0 to 7 give no offset; a finished blink relies on this with frame -1.
    return f >= 0 && f < 8 ? sheet[static_cast<std::size_t>(f)] : Vector2(0.0f);
}

// Amazed overrides everything and is written each frame. Otherwise a blink may start at random,
// runs through frames 0 to 6 and falls back to Normal.
void AIController::UpdateTextureAnimation() {
    Vector2 offset;
    bool write = true;
    if (textureAnimState == TextureAnimState::Amazed) {
        frame = 7;
        prevTextureAnimState = TextureAnimState::Amazed;
        offset = EyeOffset(7);
    } else {
        // The draw is repeated each frame, but while some crow holds the blink no other random one
        // can start.
        if (eng::Random::Value() > 0.99f && !s_blinkInUse()) {
            textureAnimState = TextureAnimState::Blink;
            s_blinkHolder = this;
        }
        if (textureAnimState == TextureAnimState::Normal) {
            // Nothing to write: the last frame of a blink has already put the offset back to (0,
            // 0).
            write = false;
        } else {
            // A blink that follows another state starts at frame 0. This also covers
            // StopAmazedEyes, which would otherwise go on from frame 7 and end at once.
            if (prevTextureAnimState != TextureAnimState::Blink) frame = 0;
            frameIncrement += eng::Time::deltaTime();
            // Advances at most one frame per update, and the remainder is dropped. With updates of
            // 0.02 s the sum passes 1/30 on every second one, so each eye frame lasts 0.04 s.
            if (frameIncrement > 1.0f / 30.0f) {
                ++frame;
                frameIncrement = 0.0f;
            }
            if (frame >= 7) {
                textureAnimState = TextureAnimState::Normal;
                frame = -1;
                ReleaseBlink();
            }
            // Stored after the end check, so a finished blink leaves Normal here and the next one
            // begins at frame 0.
            prevTextureAnimState = textureAnimState;
            offset = EyeOffset(frame);
        }
    }
    if (!write) return;
    eng::Renderer* renderer = mesh.get();
    if (!renderer) return;
    const std::shared_ptr<eng::Material> material = renderer->material();
    if (material && material->HasTexture(_mainTextureShaderId)) material->SetTextureOffset(_mainTextureShaderId, offset);
}

// ---- head -----------------------------------------------------------------------------------------

void AIController::UpdateAutoHeadMovement() {
    eng::Transform* head = HeadBone.get();
    if (!head) return;
    // The head's current rotation is the default goal, so with no target, one out of range or a
    // corner under way the head eases back to its animated pose.
    Quaternion r = head->rotation();
    const eng::Transform* target = lookAtObjectTarget.get();
    if (target && lookAtObject && !IsWalkingAroundCorner()) {
        const Vector3 toTarget = target->position() - head->position();
        // Compares squared lengths: targets 100 units away or more are ignored.
        if (glm::dot(toTarget, toTarget) < 10000.0f) {
            const Vector3 c = CameraForward();
            const float f = eng::math::Clamp01(headLookDirFlatness);
            // Removes part of the component along the camera's forward, so the look stays mostly
            // in the screen plane. A flatness of 0 removes it all, 1 keeps it all, and 0.25 keeps
            // a quarter.
            const Vector3 v = eng::math::Normalized(toTarget - c * glm::dot(toTarget, c) * (1.0f - f));
            const Vector3 headForward = head->forward();
            const float a = glm::degrees(
                std::acos(eng::math::Clamp(glm::dot(headForward - c * glm::dot(headForward, c), v), -1.0f, 1.0f)));
            const Vector3 up = transform()->up();
            const Vector3 u = eng::math::Normalized(up - c * glm::dot(up, c));
            // Limits how far the head's up may lean from the screen plane toward the body's up.
            // With an angle of 45 and a limit of 20, k is 20 / 90, about 0.22, so upMix stays near
            // u.
            const float k = eng::math::Clamp01(
                eng::math::Clamp(eng::math::Angle(u, up), -maxEyeCameraAngle, maxEyeCameraAngle) / 90.0f);
            const Vector3 upMix = eng::math::Normalized(u + k * (up - u));
            if (std::fabs(a) <= headLookAngleLimit)
                r = eng::math::LookRotation(v, upMix) * eng::math::AngleAxis(-90.0f, Vector3(0.0f, 0.0f, 1.0f));
        }
    }
    // Blends from the rotation written last time, not from the bone's current one, so the turn
    // carries on from frame to frame even though the animation poses the bone again.
    const Quaternion blended = Nlerp(prevLookDir, r, headTurnSpeed);
    head->SetRotation(blended);
    prevLookDir = blended;
}

// ---- scream and melt -----------------------------------------------------------------------------

void AIController::UpdateUpperBodyDelta() {
    if (eng::GameObject* her = GameScene::player()) {
        const Vector3 away = transform()->position() - her->transform()->position();
        // Squared distance again: 2.25 is 1.5 units.
        const bool near = glm::dot(away, away) < 2.25f;
        // away points from her to the crow, so a negative dot with its forward means she is ahead;
        // -0.25 allows about 75 degrees to either side.
        const bool inFront = glm::dot(eng::math::Normalized(away), transform()->forward()) < -0.25f;
        if (near && inFront && !IsWalkingAroundCorner()) triggerScream = true;
        // Upside down to her (a crow under her floor) it does not scream at her.
        if (triggerScream && glm::dot(transform()->up(), her->transform()->up()) == -1.0f) triggerScream = false;
    }
    eng::Animation* anim = animSystem.get();
    const bool screaming = anim && anim->IsPlaying("Scream");
    if ((forceScream || triggerScream) && !screaming) {
        // The request is used up even without an animation component, so it does not linger.
        // forceScream is not cleared and asks again until ForceScreamOff.
        triggerScream = false;
        if (!anim) return;
        if (IdleSitting && ForceIdle) {
            anim->Play("SittingScream", eng::PlayMode::StopSameLayer);
        } else if (eng::AnimationState* s = anim->GetState("ScreamDelta")) {
            // Layer and mixing bone are set before Play, so the scream starts with them in place.
            s->SetLayer(1);
            s->AddMixingTransform(chest.get());
            anim->Play("ScreamDelta", eng::PlayMode::StopSameLayer);
        }
    } else if (triggerMelt) {
        // Reached only when no scream is started this frame, so a steady forceScream can hold the
        // melt back. LateUpdate picks up the request in the next frame.
        RequestCustomAnim("Melt", false, false, true, nullptr, 0.0f);
        triggerMelt = false;
    }
}

ENG_REGISTER_TYPE(AIController);
