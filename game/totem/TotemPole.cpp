/*
 * Moves a totem over the brush graph toward a dragged point in pan space. Input code sets dragging
 * and _targetPanPos; LateUpdate then selects a state, and the idle or walk state has
 * AttemptSetTargetBrush choose the next brush and places the totem on or between the current pair.
 * Brush changes go through the SetLocomotionNodes overloads, which adjust _localOrientation before
 * the base class changes the pair. The totem list and the connection tolerance are shared by all
 * totems, and the list lets a walking carrier update its riders.
 */
#include "game/totem/TotemPole.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/anim/Animation.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioEvents.h"
#include "engine/core/Reset.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"
#include "game/actions/AnimationCurveDefinition.h"
#include "game/audio/MoverAudio.h"
#include "game/character/CharacterLocomotion.h"
#include "game/character/WalkerSceneLinks.h"
#include "game/core/D.h"
#include "game/core/RenderDebug.h"
#include "game/nav/NavBoundaryComponent.h"
#include "game/nav/NavBrushComponent.h"
#include "game/nav/NavBrushLink.h"
#include "game/nav/NavManager.h"
#include "game/scene/GameScene.h"
#include "game/totem/TotemEffectZone.h"

using eng::Quaternion;
using eng::Vector3;
using State = BaseLocomotion::LocomotionState;
using BrushType = NavBrushComponent::Type;

namespace {

const eng::ResetRegistration s_reset(100, [] { TotemPole::ResetShared(); });

// The heroine's totem clip asks whether the totem stands higher than a cube.
const bool s_heightHook = [] {
    // A walker that is null or no totem makes the cast yield null, so the answer is false; a totem
    // that is not a cube answers true.
    WalkerSceneLinks::totemHigherThanCube = [](const BaseLocomotion* walker) {
        const auto* totem = dynamic_cast<const TotemPole*>(walker);
        return totem && totem->IsHigherThanCube();
    };
    return true;
}();

Vector3 PositionOf(const eng::Component* c) { return c->transform()->position(); }
Quaternion RotationOf(const eng::Component* c) { return c->transform()->rotation(); }

const char* const kIdleClips[] = {"IdleNoRotation", "IdleRotation", "HeadBounce", "BodyBounce"};

} // namespace

void TotemPole::Reflect(eng::TypeBuilder<TotemPole>& t) {
    t.Base<BaseLocomotion>()
        .Field("MoveCurve", &TotemPole::MoveCurve)
        .Field("moveParticles", &TotemPole::moveParticles)
        .Field("headBone", &TotemPole::headBone)
        .Field("effectZone", &TotemPole::effectZone)
        .Field("totemRenderer", &TotemPole::totemRenderer)
        .Field("dragging", &TotemPole::dragging)
        .Field("movementOneShotEvent", &TotemPole::movementOneShotEvent)
        .Field("isCube", &TotemPole::isCube)
        .Field("_targetPanPos", &TotemPole::_targetPanPos)
        .Field("eyes", &TotemPole::eyes)
        .Field("lastFrameSpecial", &TotemPole::lastFrameSpecial)
        .Target("StopMoving", &TotemPole::StopMoving)
        .Target("EnableRenderer", &TotemPole::EnableRenderer)
        .Target("DisableRenderer", &TotemPole::DisableRenderer)
        .Target("ReduceConnectionTolerance", &TotemPole::ReduceConnectionTolerance)
        .Target("ResetConnectionTolerance", &TotemPole::ResetConnectionTolerance);
}

void TotemPole::ResetShared() {
    TotemConnectionTolerance = NavManager::DefaultConnectionTolerance;
    s_allTotems.clear();
}

void TotemPole::ResetConnectionTolerance() { TotemConnectionTolerance = NavManager::DefaultConnectionTolerance; }

void TotemPole::EnableRenderer() {
    if (eng::Renderer* r = totemRenderer.get()) r->SetEnabled(true);
}

void TotemPole::DisableRenderer() {
    if (eng::Renderer* r = totemRenderer.get()) r->SetEnabled(false);
}

// ---- lifecycle ------------------------------------------------------------------------------

void TotemPole::Awake() {
    // A tolerance reduced in an earlier scene must not carry over into this one.
    ResetConnectionTolerance();
}

void TotemPole::Start() {
    NavManager* nav = SceneNavManager();
    if (nav) nav->Init();
    const Vector3 pan = GameScene::WorldToPanPoint(transform()->position());
    NavBrushComponent* below = nav ? nav->FindNavBrushBelowPanPoint(Vector3(pan.x, pan.y, 0.0f), false) : nullptr;
    if (below) {
        // Taken relative to the brush before the nodes are set. While there is no last valid
        // brush, the override leaves this value alone, so the totem keeps the rotation it was
        // placed with.
        _localOrientation = eng::math::Inverse(RotationOf(below)) * transform()->rotation();
        SetLocomotionNodes(below, transform()->forward());
    } else {
        _localOrientation = eng::math::Identity();
        D::Error("Totem", objectName(), "has no brush under it and stays where it is", gameObject());
    }
    // A snapshot from the moment of starting; GetBrushBlocker knows the other walkers only through
    // this list.
    _allAIObjects.clear();
    for (BaseLocomotion* walker : eng::FindObjectsOfType<BaseLocomotion>()) _allAIObjects.emplace_back(walker);
    navAccess = NavAccessFlags::Totem | NavAccessFlags::NotBlocked;
    _surfaceNav.clear();
    for (NavBrushComponent* brush : gameObject()->GetComponentsInChildren<NavBrushComponent>()) _surfaceNav.emplace_back(brush);
    if (GameScene* root = GameScene::instance()) root->EnsurePlayer();
    if (eng::GameObject* player = GameScene::player()) _mainPlayer = player->GetComponent<CharacterLocomotion>();
    Stop();
    _moverAudio = gameObject()->GetComponent<MoverAudio>();
    if (MoverAudio* audio = _moverAudio.get()) {
        audio->SetMotionType(MoverAudio::MotionType::Totem);
        audio->audioEvent = "Totem/Drag";
    }
    // The list is the current scene's: totems of a scene left behind are gone from it.
    std::erase_if(s_allTotems, [](const eng::Ref<TotemPole>& t) { return !t; });
    // The first totem to start fills the list for all, and later ones find it filled. It contains
    // this totem too, which is why the loops over it compare each entry with this.
    if (s_allTotems.empty())
        for (TotemPole* totem : eng::FindObjectsOfType<TotemPole>()) s_allTotems.emplace_back(totem);
    _availableAnimations.clear();
    if (eng::Animation* anim = animSystem.get())
        for (const char* name : kIdleClips)
            if (anim->GetState(name)) _availableAnimations.emplace_back(name);
}

// The flag, cleared in Update, is already set when a carrier reached this totem through
// SearchTotem, so its step is not advanced again here. Riders follow only after this totem has its
// new position.
void TotemPole::LateUpdate() {
    if (!_updatedThisFrame) UpdateTotem();
    if (locoState() == State::LocoWalk) SearchTotem();
}

void TotemPole::UpdateTotem() {
    _updatedThisFrame = true;
    SetLocoState(SelectLocoState(lastValidBrush(), targetBrush()));
    UpdateStates();
    UpdateHeadTurn();
}

// Works depth first: with C on B and B on A, a walking A updates B and then C, so each rider reads
// the position of a brush that has already moved this frame.
void TotemPole::SearchTotem() {
    for (const auto& ref : s_allTotems) {
        TotemPole* other = ref.get();
        if (!other || other == this || !CarriesBrush(other->lastValidBrush())) continue;
        other->UpdateTotem();
        other->SearchTotem();
    }
}

bool TotemPole::CarriesBrush(const NavBrushComponent* brush) const {
    if (!brush) return false;
    for (const auto& own : _surfaceNav)
        if (own.get() == brush) return true;
    return false;
}

// ---- brush pairs and the rotation invariant ----------------------------------------------------

void TotemPole::SetLocomotionNodes(NavBrushComponent* brush, Vector3 direction) {
    // World rotation is brush rotation times local orientation, so the old world rotation is
    // rebuilt and divided by the new brush's. With the old brush yawed 90 degrees, the new one 0
    // and a local yaw of 0, the local yaw becomes 90. This must precede the base call, which may
    // change the last valid brush.
    if (NavBrushComponent* last = lastValidBrush(); last && brush)
        _localOrientation = eng::math::Inverse(RotationOf(brush)) * RotationOf(last) * _localOrientation;
    BaseLocomotion::SetLocomotionNodes(brush, direction);
}

// Here from takes the place of the last valid brush, so the orientation is converted to it first;
// when from already is that brush, the two rotations cancel out and nothing changes.
void TotemPole::SetLocomotionNodes(NavBrushComponent* from, NavBrushComponent* to) {
    const Quaternion before = _localOrientation;
    if (NavBrushComponent* last = lastValidBrush(); last && from)
        _localOrientation = eng::math::Inverse(RotationOf(from)) * RotationOf(last) * _localOrientation;
    try {
        BaseLocomotion::SetLocomotionNodes(from, to);
    } catch (...) {
        // The pair stays as it was, and so does the orientation relative to it.
        _localOrientation = before;
        throw;
    }
}

// Unlike the other overloads this one imposes a new world rotation. It calls the base version
// directly, since the override would convert the orientation a second time. A null brush changes
// nothing.
void TotemPole::SetLocomotionNodes(NavBrushComponent* brush, Quaternion rotation) {
    if (!brush) return;
    if (lastValidBrush()) _localOrientation = eng::math::Inverse(RotationOf(brush)) * rotation;
    transform()->SetRotation(rotation);
    BaseLocomotion::SetLocomotionNodes(brush, transform()->forward());
}

void TotemPole::ApplyInvariantRotation() {
    NavBrushComponent* last = lastValidBrush();
    if (!last) return;
    const Quaternion q = RotationOf(last) * _localOrientation;
    const Vector3 up = eng::math::Rotate(q, Vector3(0.0f, 1.0f, 0.0f));
    // The product alone may lean away from the brush's up. The extra rotation tips it by the
    // smallest turn that aligns the two ups, leaving the heading otherwise as it was.
    transform()->SetRotation(eng::math::FromToRotation(up, last->transform()->up()) * q);
}

// The move is bracketed by the two notifications because the totem's own brushes move along with
// it. With a null brush neither position nor rotation changes, but the notifications still go out.
void TotemPole::Teleport(NavBrushComponent* brush, Quaternion rotation) {
    NavManager* nav = SceneNavManager();
    if (nav) nav->NotifyReconfigurationBegan(gameObject());
    if (brush) transform()->SetPosition(PositionOf(brush));
    SetLocomotionNodes(brush, rotation);
    if (nav) nav->NotifyReconfigurationEnded();
}

// The target becomes the totem's own position, so an old drag point cannot pull it on later. The
// position is not touched here; the idle state puts it back on its brush.
void TotemPole::Stop() {
    dragging = false;
    _targetPanPos = GameScene::WorldToPanPoint(transform()->position());
    if (NavBrushComponent* last = lastValidBrush()) SetLocomotionNodes(last, transform()->rotation());
}

// ---- choosing the next brush ---------------------------------------------------------------------

bool TotemPole::BrushesJoined(const NavBrushComponent* a, const NavBrushComponent* b) const {
    // Without a navigation manager no two brushes count as joined, so no neighbour is ever chosen.
    // The tolerance is the shared one, so reducing it affects every totem at once.
    NavManager* nav = SceneNavManager();
    return nav && nav->TestNavBrushesAreStillConnected(a, b, TotemConnectionTolerance);
}

Vector3 TotemPole::ProjectPanSpacePosToTotemMovePlane(Vector3 panPos) const {
    const eng::Ray ray = GameScene::PanToWorldRay(panPos);
    const NavBrushComponent* last = lastValidBrush();
    if (!last) return ray.origin;
    const Vector3 n = eng::math::Normalized(last->transform()->up());
    const float along = glm::dot(ray.direction, n);
    if (std::fabs(along) < 1e-6f) return ray.origin;
    // Intersects the view ray with the plane through the last valid brush. For a plane at height
    // 2, a ray from height 10 and a direction falling 0.5 per unit, the distance is (2 - 10) /
    // -0.5 = 16. A ray nearly parallel to the plane was turned away above, as the division would
    // blow up.
    return ray.GetPoint(glm::dot(PositionOf(last) - ray.origin, n) / along);
}

BaseLocomotion* TotemPole::GetBrushBlocker(const NavBrushComponent* brush) const {
    if (!brush) return nullptr;
    for (const auto& ref : _allAIObjects) {
        BaseLocomotion* walker = ref.get();
        // A crow that melted away (deactivated) holds no brush any more.
        if (!walker || walker == this || !walker->gameObject()->activeInHierarchy() || !walker->enabled()) continue;
        // A walker in mid-step holds two brushes, the one it leaves and the one it makes for, so
        // the totem cannot slip into either.
        if (walker->lastValidBrush() == brush || walker->targetBrush() == brush) return walker;
    }
    return nullptr;
}

std::pair<NavBrushComponent*, BaseLocomotion*> TotemPole::GetBestNeighbourForDestination(NavBrushComponent* current,
                                                                                         Vector3 targetPanPos) {
    NavBrushComponent* best = current;
    BaseLocomotion* blocker = nullptr;
    if (!current) return {best, blocker};
    const Vector3 target = ProjectPanSpacePosToTotemMovePlane(targetPanPos);
    // The search starts from the current brush's own distance, so staying put wins unless a
    // neighbour is strictly nearer. At distance 2.0, neighbours at 1.5 and then 1.2 are taken in
    // turn, while a later one at 1.2 is not. This keeps the totem from swinging between equally
    // near brushes.
    float dBest = eng::math::Distance(ProjectPanSpacePosToTotemMovePlane(current->panSpacePos()), target);
    const eng::Camera* camera = eng::Camera::main();
    for (const auto& ref : current->boundaries()) {
        NavBoundaryComponent* boundary = ref.get();
        if (!boundary) continue;
        for (NavBrushLink* link : boundary->links) {
            if (!HasAnyFlag(link->flags, NavAccessFlags::Totem)) continue;
            NavBoundaryComponent* other = link->GetOtherBoundary(boundary);
            NavBrushComponent* candidate = other ? other->parentBrush() : nullptr;
            if (!candidate || !BrushesJoined(boundary->parentBrush(), candidate)) continue;
            if (candidate->type != BrushType::Flat && candidate->type != BrushType::Hole) continue;
            const float d = eng::math::Distance(ProjectPanSpacePosToTotemMovePlane(candidate->panSpacePos()), target);
            // Written as a negated comparison so that a distance that is not a number is rejected
            // as well.
            if (!(d < dBest) || !GameScene::IsWorldPointOnScreen(PositionOf(candidate), camera, 1.0f)) continue;
            if (BaseLocomotion* walker = GetBrushBlocker(candidate)) {
                // A held brush does not lower dBest, so a farther free one can still win. The
                // returned blocker is the last walker met on a brush nearer than the best at that
                // moment, and may come together with a usable brush.
                blocker = walker;
                continue;
            }
            best = candidate;
            dBest = d;
        }
    }
    return {best, blocker};
}

bool TotemPole::CanMoveInPanSpaceDirection(Vector3 panDirection) {
    NavBrushComponent* last = lastValidBrush();
    if (!last) return false;
    // Probes with a point 2 pan units away in the given direction, so only the direction counts
    // and not its length. Nothing is moved, and the answer follows the same rules as a real step.
    return GetBestNeighbourForDestination(last, last->panSpacePos() + 2.0f * eng::math::Normalized(panDirection)).first !=
           last;
}

void TotemPole::AttemptSetTargetBrush() {
    if (!dragging) return;
    NavBrushComponent* last = lastValidBrush();
    if (!last) return;
    auto [best, blocker] = GetBestNeighbourForDestination(last, _targetPanPos);
    // Stored on each attempt, null included, so blocker() tells of the latest search and not of an
    // earlier one.
    _blocker = blocker;
    try {
        // When no neighbour is better, best is last itself and the pair has the same brush at both
        // ends. If the call throws, the override has restored the orientation and the totem
        // carries on with the error logged.
        SetLocomotionNodes(last, best);
    } catch (const std::exception& e) {
        D::Error("Totem", objectName(), "cannot step to", best->objectName(), e.what(), gameObject());
    }
    // Development builds mark the brush it makes for.
    if (NavBrushComponent* target = targetBrush()) RenderDebug::DrawSphere(PositionOf(target), eng::Color(1, 0, 0, 1), 0.2f, 0.0f);
}

// ---- who stands where ------------------------------------------------------------------------------

bool TotemPole::IsPlayerWalkingOnMe() const {
    const CharacterLocomotion* her = _mainPlayer.get();
    return her && CarriesBrush(her->lastValidBrush());
}

bool TotemPole::IsHigherThanCube() const {
    if (!isCube) return true;
    // A cube counts as higher as soon as another totem stands on one of its brushes; how high it
    // stands itself plays no part.
    for (const auto& ref : s_allTotems) {
        const TotemPole* other = ref.get();
        if (other && other != this && CarriesBrush(other->lastValidBrush())) return true;
    }
    return false;
}

// ---- states ------------------------------------------------------------------------------------------

void TotemPole::UpdateIdleState() {
    // The next step has to begin at the centre of its brush, so no progress may be left over from
    // an earlier walk.
    interpT = 0.0f;
    UpdateIdleClips();
    NavBrushComponent* last = lastValidBrush();
    if (!last) return;
    AttemptSetTargetBrush();
    // Set anew on each idle update, so a totem on a moving or turning brush is carried along with
    // it.
    transform()->SetPosition(BrushPositionWithDepth(last));
    ApplyInvariantRotation();
}

void TotemPole::UpdateIdleClips() {
    eng::Animation* anim = animSystem.get();
    if (!anim) return;
    // Rolled once per idle update, so a blink comes about once in 500 updates and its rate depends
    // on the frame rate.
    if (eng::Random::Range(0, 500) == 1) {
        if (eng::AnimationState* blink = anim->GetState("Blink")) {
            blink->SetLayer(1);
            for (const auto& eye : eyes) blink->AddMixingTransform(eye.get());
            if (!anim->isPlaying()) anim->Play("Blink", eng::PlayMode::StopSameLayer);
        }
    }
    // While the heroine stands on the totem it must not bounce or turn under her. Returning here
    // also holds the idle timer where it was.
    if (IsPlayerWalkingOnMe()) {
        anim->Play("IdleNoRotation");
        return;
    }
    _animTime += eng::Time::deltaTime();
    const TotemEffectZone* zone = effectZone.get();
    const bool allowBounce = zone ? zone->allowBounce : true;
    const bool allowHeadRotation = zone ? zone->allowHeadRotation : true;
    bool availableEnabled = false;
    for (const std::string& name : _availableAnimations)
        if (const eng::AnimationState* s = anim->GetState(name); s && s->enabled()) availableEnabled = true;
    // A new choice waits until more than 5 seconds have gathered, and is also put off while
    // nothing plays although one of the idle clips is still enabled.
    if (!(_animTime > 5.0f) || (!anim->isPlaying() && availableEnabled)) return;
    _animTime = 0.0f;
    // A special clip is followed by the rest pose at the next choice, so two of them never come
    // directly after one another.
    if (lastFrameSpecial) {
        lastFrameSpecial = false;
        anim->Play("T-Pose");
        return;
    }
    // Rolls 0 and 4 give the still clip, 1 to 3 the moving ones, and the rest the rest pose. A
    // clip the zone forbids leaves clip null: whatever plays goes on, and the timer runs again
    // from zero.
    const int r = eng::Random::Range(0, 10);
    const char* clip = nullptr;
    if (r == 0 || r == 4) clip = "IdleNoRotation";
    else if (r == 1) clip = allowHeadRotation ? "IdleRotation" : nullptr;
    else if (r == 2) clip = allowBounce ? "HeadBounce" : nullptr;
    else if (r == 3) clip = allowBounce ? "BodyBounce" : nullptr;
    else {
        anim->Play("T-Pose");
        return;
    }
    if (clip && anim->GetState(clip)) {
        anim->Play(clip);
        lastFrameSpecial = true;
    }
}

void TotemPole::UpdateWalkState() {
    if (interpT > 1.0f) {
        // Only one whole step is taken off, so the overshoot carries into the next brush and the
        // speed stays even: 1.04 becomes 0.04.
        interpT -= 1.0f;
        IncrementNodes();
        if (eng::ParticleSystem* particles = moveParticles.get()) particles->Emit(3);
        if (eng::AudioEvents::HasAudioManager() && !movementOneShotEvent.empty())
            eng::AudioEvents::Post(movementOneShotEvent, eng::AudioAction::Play, gameObject());
    }
    NavBrushComponent* last = lastValidBrush();
    NavBrushComponent* target = targetBrush();
    if (!last || !target) return;
    NavBoundaryComponent* joint = last->GetConnectionBoundary(target);
    // The path bends at the shared boundary, or halfway between the centres if there is none. The
    // point is passed through the depth of both brushes in turn, because they may only meet on
    // screen.
    const Vector3 m = PointWithDepth(
        PointWithDepth(joint ? PositionOf(joint) : (PositionOf(last) + PositionOf(target)) * 0.5f, last), target);
    const Vector3 from = BrushPositionWithDepth(last);
    const Vector3 to = BrushPositionWithDepth(target);
    // Progress can still be 1 or more here after a very long frame; the position is then left
    // alone until the next update has taken off another step.
    if (interpT < 1.0f) {
        float t = interpT;
        if (const AnimationCurveDefinition* curve = MoveCurve.get()) t = curve->curve.Evaluate(interpT);
        // Each half of t covers one leg: 0.25 lies midway between the start and the joint, 0.75
        // midway between the joint and the goal.
        const Vector3 p = t < 0.5f ? from + (m - from) * (2.0f * t) : m + (to - m) * (2.0f * (t - 0.5f));
        transform()->SetPosition(CalculateMagicPlayerProjection(p, from, to, transform()->up()));
        // A joint that breaks before the halfway point stops the totem, as it is still on its old
        // brush. Past that point it is already over the target and finishes the step.
        if (t < 0.5f && !BrushesJoined(last, target)) Stop();
        if (MoverAudio* audio = _moverAudio.get()) audio->NotifyMove();
    }
    ApplyInvariantRotation();
    // characterVel therefore counts brushes per second: at 2, a step takes half a second.
    interpT += eng::Time::deltaTime() * characterVel;
}

// The order matters: first a broken joint sends the totem back to its old brush, then the reached
// target becomes the last valid brush, and only then is the next target sought from there.
void TotemPole::IncrementNodes() {
    NavBrushComponent* prev = lastValidBrush();
    if (!prev) return;
    if (prev != targetBrush() && !BrushesJoined(prev, targetBrush())) {
        SetLocomotionNodes(prev, transform()->forward());
        SetLocoState(getCorrectIdleState(prev));
    }
    if (NavBrushComponent* target = targetBrush(); target && target != lastValidBrush())
        SetLocomotionNodes(target, transform()->forward());
    AttemptSetTargetBrush();
    // True only when the totem has changed brushes and found no further one to step to. During a
    // longer drag the links are thus remade once at its end and not at each brush passed.
    if (lastValidBrush() != prev && lastValidBrush() == targetBrush())
        if (NavManager* nav = SceneNavManager()) {
            // The totem's own brushes moved with it: the links must be made anew.
            nav->NotifyReconfigurationBegan(gameObject());
            nav->NotifyReconfigurationEnded();
        }
}

// ---- the head -------------------------------------------------------------------------------------------

void TotemPole::UpdateHeadTurn() {
    eng::Transform* head = headBone.get();
    if (!head) return;
    const TotemEffectZone* zone = effectZone.get();
    const bool forced = zone && (zone->forceHeadRight || zone->forceHeadLeft);
    // If a zone sets both sides, left wins.
    const Quaternion side = zone && zone->forceHeadLeft ? eng::math::Euler(0.0f, 90.0f, 270.0f)
                                                        : eng::math::Euler(0.0f, 270.0f, 270.0f);
    const Quaternion neutral = eng::math::Euler(0.0f, 180.0f, 270.0f);
    // Moves by 0.1 per update, so a full turn takes about ten updates whatever the frame time; the
    // clamps keep the blend between 0 and 1.
    _headRotAmount = forced ? std::min(_headRotAmount + 0.1f, 1.0f) : std::max(_headRotAmount - 0.1f, 0.0f);
    if (_headRotAmount > 0.0f) {
        _headRotComplete = false;
        head->SetRotation(eng::math::Slerp(neutral, side, _headRotAmount));
    } else if (!_headRotComplete) {
        // The neutral pose is written once when the turn has run out. After that the bone is left
        // alone, so the idle clips can move the head again.
        head->SetRotation(neutral);
        _headRotComplete = true;
    }
}

ENG_REGISTER_TYPE(TotemPole);
