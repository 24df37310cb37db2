/*
 * Walks the heroine along a route of brushes, pair by pair, on top of the shared state machine. A
 * request waits in navRequest until ApplyPendingRequest takes it, either while she stands or when
 * a step ends and IncrementNodes needs the next pair; currentNodeID and nextNodeID pick that pair
 * from currentRoute. LateUpdate chooses the state, runs its handler, samples the clip and then
 * overrides head, hat and shadow, and each stage reads what the one before it wrote. Start must
 * have run first, because it fills the walker list, the clip player and the head and hat offsets.
 * Once the ending begins, a list of clips takes the place of the state machine.
 */
#include "game/character/CharacterLocomotion.h"

#include "game/checkpoints/Checkpoint.h"
#include "game/checkpoints/LevelProgress.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioEvents.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/character/DropShadow.h"
#include "game/character/WalkerSceneLinks.h"
#include "game/core/D.h"
#include "game/nav/NavBoundaryComponent.h"
#include "game/nav/NavBrushComponent.h"
#include "game/nav/NavBrushLink.h"
#include "game/nav/NavManager.h"
#include "game/nav/NavRequest.h"
#include "game/scene/GameScene.h"
#include "game/touch/TouchHandler.h"

using eng::Vector3;
using State = BaseLocomotion::LocomotionState;

namespace {

// States in which a waiting request may be taken at once, because no step is under way.
bool IsStandingState(State s) {
    return s == State::LocoEmpty || s == State::LocoIdle || s == State::LocoIdleLadder || s == State::LocoStairsIdle ||
           s == State::LocoBlocked;
}

// Narrower than IsStandingState: leaving LocoEmpty or LocoBlocked does not restart the walking
// clock in LateUpdate.
bool IsIdleState(State s) { return s == State::LocoIdle || s == State::LocoIdleLadder || s == State::LocoStairsIdle; }

// Wraps a known route as a finished request, so that forced moves take the same path as searched
// ones; ApplyPendingRequest accepts no status but Complete.
std::shared_ptr<NavRequest> CompletedRequest(std::vector<NavBrushComponent*> route) {
    auto request = std::make_shared<NavRequest>();
    for (NavBrushComponent* b : route) request->route.emplace_back(b);
    request->status = NavRequest::RequestStatus::Complete;
    return request;
}

} // namespace

void CharacterLocomotion::Reflect(eng::TypeBuilder<CharacterLocomotion>& t) {
    t.Base<BaseLocomotion>()
        .Field("thunderbird", &CharacterLocomotion::thunderbird)
        .Field("animatedObject", &CharacterLocomotion::animatedObject)
        .Field("shadowRootTransform", &CharacterLocomotion::shadowRootTransform)
        .Field("sad", &CharacterLocomotion::sad)
        .Field("sadWalkSpeed", &CharacterLocomotion::sadWalkSpeed)
        .Field("curseLifting", &CharacterLocomotion::curseLifting)
        .Field("headTurnAngle", &CharacterLocomotion::headTurnAngle)
        .Field("headTurnSpeed", &CharacterLocomotion::headTurnSpeed)
        .Field("hatRemoved", &CharacterLocomotion::hatRemoved)
        .Field("HeadBone", &CharacterLocomotion::HeadBone)
        .Field("HatBone", &CharacterLocomotion::HatBone)
        .Field("endingAnims", &CharacterLocomotion::endingAnims)
        .Target("StopMoving", &CharacterLocomotion::StopMoving)
        .Target("ExitDoorBrush", &CharacterLocomotion::ExitDoorBrush)
        .Target("MakeQuennaSad", &CharacterLocomotion::MakeQuennaSad)
        .Target("MakeQuennaNotSad", &CharacterLocomotion::MakeQuennaNotSad)
        .Target("StartCurseLift", &CharacterLocomotion::StartCurseLift)
        .Target("EndCurseLift", &CharacterLocomotion::EndCurseLift)
        .Target("TryToFlyAnim", &CharacterLocomotion::TryToFlyAnim)
        .Target("GoToSleep", &CharacterLocomotion::GoToSleep)
        .Target("RemoveHat", &CharacterLocomotion::RemoveHat)
        .Target("ReturnHat", &CharacterLocomotion::ReturnHat)
        .Target("StartEndSequence", &CharacterLocomotion::StartEndSequence)
        .Target("PickedUpByThunderbird", &CharacterLocomotion::PickedUpByThunderbird)
        .Target("Fly", &CharacterLocomotion::Fly);
}

// Replaces the base pace of 5 steps per second. LateUpdate writes the same 3 again whenever she is
// not sad, so a new pace has to be set in both places.
CharacterLocomotion::CharacterLocomotion() {
    // Her scene defaults.
    characterVel = 3.0f;
}

Vector3 CharacterLocomotion::forward() const { return transform()->forward(); }

// Null outside the route, including index -1, which an empty route produces. Callers then fall
// back to a brush they already hold.
NavBrushComponent* CharacterLocomotion::RouteAt(int index) const {
    if (index < 0 || index >= static_cast<int>(currentRoute.size())) return nullptr;
    return currentRoute[static_cast<std::size_t>(index)].get();
}

// ---- start and the late frame --------------------------------------------------------------

void CharacterLocomotion::Start() {
    InitBase();
    interpT = 0.0f;
    currentNodeID = nextNodeID = 0;
    currentDir = Vector3(0.0f, 0.0f, 1.0f);
    _locoState = prevState = State::LocoIdle;
    NavManager* nav = SceneNavManager();
    if (!nav) throw std::runtime_error("Missing NavManager for Player object");
    nav->Init();
    // Replay the level up to the stored checkpoint; the replayed actions may have moved pieces.
    if (Checkpoint* checkpoint = LevelProgress::FastForwardLevel()) {
        // She has to be at the checkpoint before the lookup below, which finds her starting brush
        // from her position.
        transform()->SetPositionAndRotation(checkpoint->transform()->position(), checkpoint->transform()->rotation());
        nav->ScanAllConnections();
    }
    if (GameScene::instance()) {
        const Vector3 position = transform()->position();
        NavBrushComponent* brush = nav->FindNavBrushBelowPanPoint(GameScene::WorldToPanPoint(position), false);
        if (!brush) D::Error("Failed to find nav node for player at", position);
        SetLocomotionNodes(brush, forward());
    }
    if (eng::GameObject* model = animatedObject.get()) animSystem = model->GetComponent<eng::Animation>();
    allAIObjects.clear();
    // The list includes herself, so IsBlocked skips her by pointer and WalkerInFront relies on her
    // distance of zero. It is gathered once here; a walker created afterwards is not added by this
    // method.
    for (BaseLocomotion* walker : eng::FindObjectsOfType<BaseLocomotion>()) allAIObjects.emplace_back(walker);
    lastValidVerticalPos = transform()->position();
    if (eng::Transform* head = HeadBone.get()) {
        // The hat's pose in head space. Multiplying the turned head's matrix by it later puts the
        // hat back in the same place on the head.
        if (eng::Transform* hat = HatBone.get()) hatOffset = head->worldToLocalMatrix() * hat->localToWorldMatrix();
        // The head bone's up is its -x axis. It is kept in her own space, so it stays valid
        // however she is turned or whichever way her brush faces.
        headUp = transform()->InverseTransformDirection(-head->right());
        prevLookDir = head->rotation();
    }
}

// A pending custom clip wins over everything else. While LocoCustomAnim lasts no state is
// selected, so her pair of brushes stays untouched until the clip's handler leaves that state.
void CharacterLocomotion::LateUpdate() {
    if (!endSequenceInProgress) {
        // Moods: the clip suffix and the walk speed.
        animSuffix = sad ? "Sad" : (curseLifting ? "CurseLifting" : "");
        // Suffix and pace are both rewritten on each late frame before the ending, so a value set
        // elsewhere does not last. Sad wins over curseLifting, which changes the clips but not the
        // pace.
        characterVel = sad ? sadWalkSpeed : 3.0f;
        if (_customAnimRequest.isPending) {
            _locoState = State::LocoCustomAnim;
        } else if (_locoState != State::LocoCustomAnim) {
            NavBrushComponent* last = lastValidBrush();
            NavBrushComponent* target = targetBrush();
            // A rescan removed the link under her step: back onto her brush.
            if (last && target && last != target && !last->GetConnectionBoundary(target))
                SetLocomotionNodes(last, forward());
            const State before = _locoState;
            const State next = SelectLocoState(lastValidBrush(), targetBrush());
            // Any change out of an idle state restarts the clock, even into another idle state.
            // The counter of 0 drops to -1 below, so the sound parameter goes out in this same
            // frame.
            if (IsIdleState(before) && next != before) {
                _frameCounter = 0;
                _walkStartTime = eng::Time::time();
            }
            _locoState = next;
        }
        UpdateStates();
    } else {
        UpdateEndSequence();
    }
    // The pose has to be on the bones before the head code runs: it reads the sampled head
    // rotation and then writes over it.
    if (eng::Animation* anim = animSystem.get()) anim->Sample();
    UpdateHeadAndHat();
    // The footsteps hear how long she has walked, every sixth frame (the
    // parameter is global: the audio events take no event name for it).
    if (--_frameCounter < 0) {
        _frameCounter = 5;
        if (eng::AudioEvents::HasAudioManager())
            eng::AudioEvents::SetParameter("TimeSpentWalking", eng::Time::time() - _walkStartTime);
    }
    UpdateShadow();
}

void CharacterLocomotion::UpdateStates() {
    // A walking heroine takes the request in IncrementNodes instead, so a new route does not cut a
    // step half way. LateUpdate has already selected this frame's state, so SelectLocoState first
    // sees the new pair in the next late frame.
    if (IsStandingState(_locoState)) ApplyPendingRequest(false);
    BaseLocomotion::UpdateStates();
}

// ---- routes -------------------------------------------------------------------------------------

void CharacterLocomotion::AddMoveRequest(std::shared_ptr<NavRequest> request) {
    // While blocked, a route through the threat's brush is refused and the earlier request stays
    // as it was. A threat on her own brush is exempt, since otherwise each route starting there
    // would be refused. The route is tested as it is now, so one filled in later passes.
    if (_locoState == State::LocoBlocked && request)
        if (BaseLocomotion* threat = _threat.get())
            if (NavBrushComponent* threatBrush = threat->currentBrush(); threatBrush && threatBrush != lastValidBrush())
                for (const auto& b : request->route)
                    if (b.get() == threatBrush) return;
    navRequest = std::move(request);
    // A null request does not raise the flag. If one was already waiting, the flag stays up and
    // ApplyPendingRequest drops the route.
    if (navRequest) navResetPending = true;
}

// Returns true when it set a new pair or dropped the route, and false when nothing waits or the
// search is not complete. willIncrement says that the call comes from the end of a step, where
// lastValidBrush is the brush she has just left.
bool CharacterLocomotion::ApplyPendingRequest(bool willIncrement) {
    if (!navResetPending) return false;
    if (!navRequest) {
        // Dropped by the blocked state.
        DropRoute();
        currentNodeID = nextNodeID = 0;
        _locoState = getCorrectIdleState(lastValidBrush());
        return true;
    }
    // The flag stays raised and the old route stays in use, so the request is looked at again on
    // later standing frames or step ends.
    if (navRequest->status != NavRequest::RequestStatus::Complete) return false;
    navResetPending = false;
    currentNodeID = 0;
    interpT = 0.0f;
    const int size = static_cast<int>(navRequest->route.size());
    // An empty route gives -1, one brush gives 0 and two or more give 1. At -1 RouteAt returns
    // null and she stays on her last valid brush.
    nextNodeID = size - 1 <= 0 ? size - 1 : 1;
    // This is a copy, so trimming it below or in StopAtTargetBrush leaves the request's own list
    // whole.
    currentRoute = navRequest->route;
    // Just arrived: a route that starts on the brush she has just left goes on from where she is.
    if (willIncrement && currentRoute.size() > 1 && currentRoute.front().get() == lastValidBrush())
        currentRoute.erase(currentRoute.begin());
    // Example: at the end of the step A to B, a new route A, B, C has been cut to B, C above and
    // the pair becomes B to C. Uncut, she would walk A to B a second time.
    NavBrushComponent* a = RouteAt(currentNodeID);
    if (!a) a = lastValidBrush();
    NavBrushComponent* b = RouteAt(nextNodeID);
    if (!b) b = lastValidBrush();
    NavManager* nav = SceneNavManager();
    // Pieces can move between the search and this moment, so the first join is tested before it is
    // used. A broken join, or no navigation service to test it, drops the route and leaves her
    // standing on a.
    if (a != b && !(nav && nav->TestNavBrushesAreStillConnected(a, b, NavManager::DefaultConnectionTolerance))) {
        DropRoute();
        b = a;
    }
    // The two-brush overload throws for equal brushes, so standing has to go through the one that
    // takes a direction, which also keeps her heading.
    if (a == b) SetLocomotionNodes(a, forward());
    else SetLocomotionNodes(a, b);
    if (currentRoute.empty()) _locoState = getCorrectIdleState(lastValidBrush());
    return true;
}

void CharacterLocomotion::IncrementNodes() {
    if (navResetPending) {
        const bool taken = ApplyPendingRequest(true);
        // With nothing to advance along she stands on her last valid brush, whether or not the
        // request was taken.
        if (currentRoute.empty()) {
            SetLocomotionNodes(lastValidBrush(), forward());
            return;
        }
        // The pair is already set, and advancing the indices as well would skip a brush. A request
        // that is still searching falls through, and the old route goes on for another step.
        if (taken) return;
    }
    // On a route of three the indices go from 0, 1 to 1, 2 and then to 2, 2, where equal brushes
    // mean arrival. With an empty route lastIndex is -1, both lookups give null and she stays
    // where she is.
    const int lastIndex = static_cast<int>(currentRoute.size()) - 1;
    currentNodeID = std::min(currentNodeID + 1, lastIndex);
    nextNodeID = std::min(nextNodeID + 1, lastIndex);
    while (currentNodeID < lastIndex && IsTransitionZone(RouteAt(currentNodeID))) ++currentNodeID;
    while (nextNodeID < lastIndex && IsTransitionZone(RouteAt(nextNodeID))) ++nextNodeID;
    NavBrushComponent* a = RouteAt(currentNodeID);
    if (!a) a = lastValidBrush();
    NavBrushComponent* b = RouteAt(nextNodeID);
    if (!b) b = a;
    NavManager* nav = SceneNavManager();
    // Each join is tested again just before it is walked, because the pieces may have moved since
    // the route was found. A source brush with permanent connections skips the test. A broken join
    // ends the route on a.
    if (a != b && !a->hasPermanentConnections() &&
        !(nav && nav->TestNavBrushesAreStillConnected(a, b, NavManager::DefaultConnectionTolerance))) {
        DropRoute();
        _locoState = getCorrectIdleState(a);
        b = a;
    }
    if (a == b) SetLocomotionNodes(a, forward());
    else SetLocomotionNodes(a, b);
}

// True when all boundaries lie at the brush's own position, so crossing it covers no distance; a
// brush without boundaries counts too. IncrementNodes passes over such brushes, except the last of
// the route. The limit is a squared distance, so 1e-10 means 0.00001 units.
bool CharacterLocomotion::IsTransitionZone(const NavBrushComponent* brush) {
    if (!brush) return false;
    const Vector3 own = brush->transform()->position();
    for (NavBoundaryComponent* b : brush->gameObject()->GetComponentsInChildren<NavBoundaryComponent>()) {
        const Vector3 d = b->transform()->position() - own;
        if (glm::dot(d, d) > 1e-10f) return false;
    }
    return true;
}

// Cuts the route behind the brush she is stepping to, so the current step is finished and she
// stands there. The search runs from the end: on a route that visits the brush twice, the later
// visit is kept. A target that is not on the route changes nothing.
void CharacterLocomotion::StopAtTargetBrush() {
    if (currentRoute.empty()) return;
    NavBrushComponent* target = targetBrush();
    for (std::size_t i = currentRoute.size(); i-- > 0;)
        if (currentRoute[i].get() == target) {
            currentRoute.resize(i + 1);
            return;
        }
}

// Naming the same brush twice makes ApplyPendingRequest see an equal pair and stand her there at
// once, giving up a step in progress. The index is clamped because it is -1 after an empty route.
void CharacterLocomotion::StopMove() {
    NavBrushComponent* from = RouteAt(std::max(currentNodeID, 0));
    if (!from) from = lastValidBrush();
    AddMoveRequest(CompletedRequest({from, from}));
    ApplyPendingRequest(false);
}

// Goes back to the last valid brush even past half way, where currentBrush would already give the
// target.
void CharacterLocomotion::Stop() {
    NavBrushComponent* last = lastValidBrush();
    SetLocomotionNodes(last, forward());
    DropRoute();
    _locoState = getCorrectIdleState(last);
    interpT = 0.0f;
}

// The base call comes first, because the accessibility test has to read the brush she has just
// been put on.
void CharacterLocomotion::SetLocomotionNodes(NavBrushComponent* brush, Vector3 direction) {
    BaseLocomotion::SetLocomotionNodes(brush, direction);
    NavBrushComponent* last = lastValidBrush();
    if (last && !last->isAccessibleByPlayer())
        if (NavManager* nav = SceneNavManager()) nav->NotifyReconfigurationEnded();
}

// Gives the same notice as the standing overload. If the base throws for equal or unjoined
// brushes, the notice is not sent.
void CharacterLocomotion::SetLocomotionNodes(NavBrushComponent* from, NavBrushComponent* to) {
    BaseLocomotion::SetLocomotionNodes(from, to);
    NavBrushComponent* last = lastValidBrush();
    if (last && !last->isAccessibleByPlayer())
        if (NavManager* nav = SceneNavManager()) nav->NotifyReconfigurationEnded();
}

void CharacterLocomotion::Teleport(NavBrushComponent* brush) { SetLocomotionNodes(brush, forward()); }

void CharacterLocomotion::Teleport(Vector3 newPos) {
    transform()->SetPosition(newPos);
    NavManager* nav = SceneNavManager();
    // Without a navigation service only the transform has moved; the pair still names the old
    // brushes.
    if (!nav) return;
    Vector3 pan = GameScene::WorldToPanPoint(newPos);
    pan.z = 0.0f;
    SetLocomotionNodes(nav->FindNavBrushBelowPanPoint(pan, false), forward());
}

void CharacterLocomotion::forceDirection(eng::Quaternion orientation) { transform()->SetRotation(orientation); }

void CharacterLocomotion::forceDirection(Vector3 lookDir) {
    transform()->SetRotation(eng::math::LookRotation(lookDir, characterUp()));
}

// ---- teleporters ---------------------------------------------------------------------------------

void CharacterLocomotion::ExitDoorBrush() {
    // Has no effect away from a doorway brush, so the action may be fired elsewhere.
    // UpdateIdleState calls it for doors that let her out by themselves, while a door whose
    // autoExit is false waits for the action.
    NavBrushComponent* last = lastValidBrush();
    if (!last || !last->hasPermanentConnections()) return;
    ShowCharacter();
    InsertTeleporterExitPoint(last);
    // Taken at once rather than on the next standing frame, so the step out is set up before the
    // door is notified.
    ApplyPendingRequest(false);
    if (eng::Component* door = last->GetOwningDoor()) WalkerSceneLinks::RunTarget(door, "NotifyDelayedExit");
}

// Makes a two-brush route through the first boundary that has a link and is not a permanent
// connection, so she leaves by an ordinary join. If there is none, no request is added and she
// stays.
void CharacterLocomotion::InsertTeleporterExitPoint(NavBrushComponent* brush) {
    if (!brush) return;
    for (const auto& ref : brush->boundaries()) {
        NavBoundaryComponent* b = ref.get();
        if (!b || b->permanentConnection || b->links.empty()) continue;
        NavBoundaryComponent* other = (*b->links.begin())->GetOtherBoundary(b);
        NavBrushComponent* next = other ? other->parentBrush() : nullptr;
        if (!next) continue;
        AddMoveRequest(CompletedRequest({lastValidBrush(), next}));
        return;
    }
}

// ---- blocking ----------------------------------------------------------------------------------

bool CharacterLocomotion::IsBlocked() {
    // Standing, she is blocked by a walker next to her brush; walking, by one that counts as
    // standing on her target. The first hit is kept in _threat for AddMoveRequest and
    // UpdateBlockedState, and a false result does not clear it.
    NavBrushComponent* last = lastValidBrush();
    NavBrushComponent* target = targetBrush();
    const bool standing = last == target;
    for (const auto& ref : allAIObjects) {
        BaseLocomotion* w = ref.get();
        if (!w || w == this) continue;
        // A crow turning a corner holds both brushes of its step for the whole turn, whether she
        // stands or walks. The rules below are narrower and do not apply to it once this matches.
        if (WalkerSceneLinks::IsCrow(w) && w->IsWalkingAroundCorner() &&
            (w->lastValidBrush() == target || w->targetBrush() == target)) {
            _threat = w;
            return true;
        }
        bool blocked = false;
        if (standing) {
            // Both ends of the walker's step are tested, so one stepping towards or away from a
            // neighbouring brush counts. On ladders and stairs a neighbour does not block her
            // while she stands.
            const bool adjacent = !IsOnLadder() && !IsOnStairs() && last &&
                                  (last->IsConnectedToBrush(w->lastValidBrush()) || last->IsConnectedToBrush(w->targetBrush()));
            if (adjacent) {
                // The untravelled part of her route must stay clear of it.
                bool clear = false;
                // A route of one brush or none offers no way out, so the neighbour blocks her.
                // Otherwise the brushes from currentNodeID on have to be free of the walker; those
                // already passed do not matter.
                if (currentRoute.size() > 1) {
                    clear = true;
                    NavBrushComponent* wBrush = w->currentBrush();
                    for (std::size_t i = static_cast<std::size_t>(std::max(currentNodeID, 0)); i < currentRoute.size(); ++i)
                        if (currentRoute[i].get() == wBrush) clear = false;
                }
                blocked = !clear;
            }
        } else {
            // currentBrush changes at half way, so a walker leaving her target brush frees it in
            // the middle of its own step.
            blocked = target && target == w->currentBrush();
        }
        if (blocked) {
            _threat = w;
            return true;
        }
    }
    return false;
}

// Puts her back on her last valid brush and forgets both route and request, so nothing from before
// the block resumes when the threat moves away.
void CharacterLocomotion::StartBlockedState() {
    interpT = 0.0f;
    SetLocomotionNodes(lastValidBrush(), forward());
    DropRoute();
    navRequest = nullptr;
    currentNodeID = nextNodeID = 0;
    _locoState = State::LocoBlocked;
}

void CharacterLocomotion::PlayTotemClip(BaseLocomotion* totem) {
    PlayClip(WalkerSceneLinks::TotemIsHigherThanCube(totem) ? "TouchTotem" : "TouchTotemBlock");
}

void CharacterLocomotion::UpdateBlockedState() {
    // Run on entry alone: repeating it would discard a request accepted during the block.
    if (prevState != State::LocoBlocked) StartBlockedState();
    NavBrushComponent* last = lastValidBrush();
    // On a ladder she keeps the ladder idle and does not turn to the threat.
    if (last && last->type == NavBrushComponent::Type::Ladder) {
        UpdateIdleLadderState();
        return;
    }
    BaseLocomotion* threat = _threat.get();
    if (threat && WalkerSceneLinks::IsTotem(threat)) PlayTotemClip(threat);
    else PlayClip("Scared");
    if (!last) return;
    // Repeated on each blocked frame, since the threat may move. Without a threat she keeps her
    // heading.
    if (threat) transform()->SetRotation(GetFaceBrushRotation(threat->currentBrush(), last));
    transform()->SetPosition(BrushPositionWithDepth(last));
}

// ---- standing -----------------------------------------------------------------------------------

BaseLocomotion* CharacterLocomotion::WalkerInFront() const {
    // Returns the first match in list order, not the nearest. The limits are squared distances:
    // 1.1 is about 1.05 units for a totem and 2.25 is 1.5 units for the others. The difference
    // points from the walker to her, so a product below -0.25 means the walker is within about 75
    // degrees of her facing.
    const Vector3 own = transform()->position();
    const Vector3 facing = forward();
    for (const auto& ref : allAIObjects) {
        BaseLocomotion* w = ref.get();
        if (!w) continue;
        const Vector3 d = own - w->transform()->position();
        const float limit = WalkerSceneLinks::IsTotem(w) ? 1.1f : 2.25f;
        // At distance 0 (herself) the direction is zero and never counts.
        if (glm::dot(d, d) < limit && glm::dot(eng::math::Normalized(d), facing) < -0.25f) return w;
    }
    return nullptr;
}

void CharacterLocomotion::UpdateIdleState() {
    if (BaseLocomotion* w = WalkerInFront()) {
        // A walker other than a totem leaves her calm when its up is exactly opposite to hers; at
        // any other angle it scares her.
        if (WalkerSceneLinks::IsTotem(w)) PlayTotemClip(w);
        else if (glm::dot(w->characterUp(), characterUp()) == -1.0f) PlayClip("Idle" + animSuffix);
        else PlayClip("Scared");
    } else {
        PlayClip("Idle" + animSuffix);
    }
    NavBrushComponent* last = lastValidBrush();
    if (!last) return;
    transform()->SetPositionAndRotation(GetBetweenBrushPosition(0.0f), GetBetweenBrushOrientation(0.0f));
    if (!last->hasPermanentConnections()) return;
    // In a doorway: face out of it, and leave unless the door holds her.
    for (const auto& ref : last->boundaries()) {
        NavBoundaryComponent* b = ref.get();
        if (!b || b->permanentConnection) continue;
        // Centre minus boundary, negated, points from the brush out through its first boundary
        // without a permanent connection. It replaces the rotation set above.
        currentDir = -eng::math::Normalized(last->transform()->position() - b->transform()->position());
        transform()->SetRotation(eng::math::LookRotation(currentDir, characterUp()));
        break;
    }
    eng::Component* door = last->GetOwningDoor();
    // A doorway without an owning door lets her out at once.
    if (!door || WalkerSceneLinks::ReadBool(door, "autoExit", true)) ExitDoorBrush();
}

void CharacterLocomotion::UpdateStairsIdle() {
    // Unlike in UpdateIdleState, a walker that is upside down to her scares her too. With nobody
    // in front the clip follows the last climbing direction, and only the downward one takes the
    // mood suffix.
    if (BaseLocomotion* w = WalkerInFront()) {
        if (WalkerSceneLinks::IsTotem(w)) PlayTotemClip(w);
        else PlayClip("Scared");
    } else if (prevUpDownDir == UpDownState::Up) {
        PlayClip("StairsUpIdle");
    } else {
        PlayClip("StairsDownIdle" + animSuffix);
    }
    if (NavBrushComponent* last = lastValidBrush())
        transform()->SetPositionAndRotation(last->transform()->position(), GetBetweenBrushOrientation(0.0f));
}

ENG_REGISTER_TYPE(CharacterLocomotion);

// ---- moods and the ending --------------------------------------------------------------------------

void CharacterLocomotion::TryToFlyAnim() {
    // Set along with the request, so when the clip ends LateUpdate already gives her the sad clips
    // and pace.
    sad = true;
    // The flags are ignoreNav, blend and detachHat: she stays held on her brush, the clip blends
    // in, and the hat is left to the clip by UpdateHeadAndHat. GoToSleep differs in not blending.
    RequestCustomAnim("TryToFly", false, true, true, nullptr, 0.0f);
}

void CharacterLocomotion::GoToSleep() { RequestCustomAnim("GoToSleep", false, false, true, nullptr, 0.0f); }

// The pending flag lasts for one setup in UpdateEndSequence; the other keeps LateUpdate out of the
// state machine.
void CharacterLocomotion::StartEndSequence() { endSequencePending = endSequenceInProgress = true; }

void CharacterLocomotion::PickedUpByThunderbird() {
    endingAnims = {"PickedUpByThunderbird", "TakeOff"};
    // -1 stands before the first clip. During the ending the running clip plays out first, and
    // then UpdateEndSequence steps to index 0.
    endingAnimIdx = -1;
}

void CharacterLocomotion::Fly() {
    endingAnims = {"Fly"};
    endingAnimLoop = true;
    endingAnimIdx = -1;
}

void CharacterLocomotion::PlayEndingClip() {
    // Index -1 means that nothing has started yet, and with an empty list even 0 is out of range.
    if (endingAnimIdx < 0 || endingAnimIdx >= static_cast<int>(endingAnims.size())) return;
    eng::Animation* anim = animSystem.get();
    if (!anim) return;
    const std::string& name = endingAnims[static_cast<std::size_t>(endingAnimIdx)];
    if (endingAnimLoop)
        if (eng::AnimationState* s = anim->GetState(name)) s->SetWrapMode(eng::ClipWrapMode::Loop);
    anim->Play(name, eng::PlayMode::StopAll);
}

void CharacterLocomotion::UpdateEndSequence() {
    if (endSequencePending) {
        endSequencePending = false;
        if (DropShadow* s = shadow()) s->gameObject()->SetActive(false);
        // A list replaced before the start (its index before the first clip) starts with its first clip.
        if (endingAnimIdx < 0) endingAnimIdx = 0;
        PlayEndingClip();
    }
    // Advances when the player has fallen silent and stays on the last clip: with two clips, 0
    // goes to 1 and then 1 < 1 fails. The size is cast before subtracting, so an empty list gives
    // -1 and not a huge unsigned number.
    if (!ClipPlaying() && endingAnimIdx < static_cast<int>(endingAnims.size()) - 1) {
        ++endingAnimIdx;
        PlayEndingClip();
    }
}

// ---- head, hat and shadow hooks ------------------------------------------------------------------

void CharacterLocomotion::UpdateCustomAnimState() {
    BaseLocomotion::UpdateCustomAnimState();
    // Smoothing restarts from the pose the clip left the head in.
    if (_locoState != State::LocoCustomAnim)
        if (eng::Transform* head = HeadBone.get()) prevLookDir = head->rotation();
}

void CharacterLocomotion::UpdateHeadAndHat() {
    eng::Transform* head = HeadBone.get();
    if (head) {
        const eng::Quaternion sampled = head->rotation();
        const bool inCustomAnim = _locoState == State::LocoCustomAnim;
        const bool lookTarget = lookAtObject && lookAtObjectTarget.get();
        eng::Camera* camera = eng::Camera::main();
        TouchHandler* hub = camera ? camera->gameObject()->GetComponent<TouchHandler>() : nullptr;
        Vector3 point;
        float weight = 1.0f;
        // A set target wins over a touch, and a touch over a point 10 units along the head's own
        // forward, which keeps the clip's direction. Only in that last case does a custom clip
        // lower the weight, so a target or touch can still turn the head during one.
        if (lookTarget) {
            point = lookAtObjectTarget->position();
        } else if (hub && hub->touchActive()) {
            point = hub->touchPosWorldSpace();
        } else {
            point = head->TransformPoint(Vector3(0.0f, 0.0f, 10.0f));
            if (inCustomAnim) {
                // The clip takes the head over within its first second (at once when it carries the hat off).
                if (_customAnimRequest.detachHat) {
                    weight = 0.0f;
                } else {
                    eng::Animation* anim = animSystem.get();
                    eng::AnimationState* s = anim ? anim->GetState(_customAnimRequest.animName) : nullptr;
                    // At 0.25 seconds the weight is 0.75, and from one second on it is 0. A clip
                    // the player lacks gives -1 and so keeps the full weight.
                    const float t = s ? s->time() : -1.0f;
                    weight = t < 0.0f ? 1.0f : 1.0f - std::min(t, 1.0f);
                }
            }
        }
        const Vector3 v = point - head->position();
        const Vector3 dir = eng::math::Normalized(v);
        const Vector3 ownForward = forward();
        // Stays the clip's rotation when the point is refused below. Otherwise the -90 degree turn
        // about z brings the bone's -x axis, its up as noted in Start, onto the up direction given
        // to LookRotation.
        eng::Quaternion look = sampled;
        // The point has to be within 20 units (400 squared). headTurnAngle sets a cosine, not the
        // angle itself: 90 gives a limit of 0.5, which is 60 degrees off her forward. The sampled
        // head must also face within 60 degrees of her forward, so a clip that turns it further
        // keeps control.
        if (glm::dot(v, v) < 400.0f && glm::dot(ownForward, dir) > 1.0f - headTurnAngle / 180.0f &&
            glm::dot(head->forward(), ownForward) > 0.5f)
            look = eng::math::LookRotation(dir, transform()->TransformDirection(headUp)) *
                   eng::math::AngleAxis(-90.0f, Vector3(0.0f, 0.0f, 1.0f));
        // headTurnSpeed is the fraction covered per frame, not per second. In the next line weight
        // 1 uses this smoothed rotation, while weight 0 follows look directly.
        const eng::Quaternion smoothed = Nlerp(prevLookDir, look, headTurnSpeed);
        head->SetRotation(Nlerp(look, smoothed, eng::math::Clamp01(weight)));
        // The head has turned since the pose was sampled, so the hat has to be moved after it. It
        // is skipped while a clip carries the hat off, unless a look target is set.
        if (eng::Transform* hat = HatBone.get(); hat && !(inCustomAnim && _customAnimRequest.detachHat && !lookTarget)) {
            const eng::Matrix4x4 m = head->localToWorldMatrix() * hatOffset;
            hat->SetPositionAndRotation(eng::math::MultiplyPoint3x4(m, Vector3(0.0f)),
                                        eng::math::LookRotation(eng::math::MultiplyVector(m, Vector3(0.0f, 0.0f, 1.0f)),
                                                                eng::math::MultiplyVector(m, Vector3(0.0f, 1.0f, 0.0f))));
        }
        prevLookDir = head->rotation();
    }
    // Outside the head check, so the hat also disappears when no head bone is set.
    if (hatRemoved)
        if (eng::Transform* hat = HatBone.get()) hat->SetLocalScale(Vector3(0.0f));
}

std::optional<float> CharacterLocomotion::PlayingClipTime(const std::string& name) const {
    // A missing phase clip is timed by the walk pace; the fade follows that time.
    if (_phaseClipMissing && _phaseClip == name) return _phaseTime;
    // This asks whether any clip plays, not this one in particular. With no time to give, each
    // caller falls back on the value for a phase that is over.
    if (!ClipPlaying()) return std::nullopt;
    eng::Animation* anim = animSystem.get();
    eng::AnimationState* s = anim ? anim->GetState(name) : nullptr;
    if (!s) return std::nullopt;
    return s->normalizedTime();
}

Vector3 CharacterLocomotion::getShadowRootPosition() {
    Vector3 root;
    if (eng::Transform* t = shadowRootTransform.get()) {
        root = t->position();
    } else {
        if (!_missingShadowRootLogged && shadow()) {
            _missingShadowRootLogged = true;
            D::Error("CharacterLocomotion has no shadowRootTransform; her shadow is rooted half a unit above her",
                     gameObject());
        }
        root = transform()->position() + 0.5f * characterUp();
    }
    NavBrushComponent* reference = nullptr;
    if (_locoState == State::LocoEndLadder || _locoState == State::LocoEndLadderDown) {
        NavBrushComponent* last = lastValidBrush();
        // Stepping off a ladder, the shadow belongs on the brush that is not the ladder: the
        // target while she still counts as on the ladder, the last valid brush otherwise.
        reference = last && last->type == NavBrushComponent::Type::Ladder ? targetBrush() : last;
    }
    if (reference) {
        // Dropped onto the brush's plane.
        Vector3 local = reference->transform()->InverseTransformPoint(root);
        local.y = 0.0f;
        lastValidVerticalPos = reference->transform()->TransformPoint(local);
    } else {
        // The root is taken to be half a unit up, so this comes down to her feet and then moves
        // towards the camera, by 0.2 units at the default offset of 0.1. The shift is along the
        // view.
        lastValidVerticalPos = root - 0.5f * characterUp() - 2.0f * _magicPosCameraOffset * CameraForward();
    }
    return lastValidVerticalPos;
}

float CharacterLocomotion::getShadowIntensity() {
    float intensity = 1.0f;
    switch (_locoState) {
    case State::LocoBlocked: {
        NavBrushComponent* last = lastValidBrush();
        intensity = last && last->type == NavBrushComponent::Type::Ladder ? 0.0f : 1.0f;
        break;
    }
    case State::LocoStartLadder: {
        // Fades evenly over the climb on: at 0.5 of the clip half the shadow is left. No time
        // means that she is already on the ladder, so there is none.
        const std::optional<float> n = PlayingClipTime("LadderUpIn");
        intensity = n ? 1.0f - *n : 0.0f;
        break;
    }
    case State::LocoStartLadderDown: {
        const std::optional<float> n = PlayingClipTime("LadderDownIn");
        // Four times as fast as going up: the shadow is gone a quarter of the way through the
        // clip, and the clamp at the end holds the negative values after that at 0.
        intensity = n ? 1.0f - 4.0f * *n : 0.0f;
        break;
    }
    case State::LocoIdleLadder:
    case State::LocoLadder:
    case State::LocoLadderDown: intensity = 0.0f; break;
    case State::LocoEndLadder: {
        // Back over the last quarter of the climb out (negative before it: none).
        const std::optional<float> n = PlayingClipTime("LadderUpOut");
        // At 0.75 this is 0, at 0.8 it is 0.2 and at the end 1. No time means that she has stepped
        // off, so the shadow is full.
        intensity = n ? 4.0f * (*n - 0.75f) : 1.0f;
        break;
    }
    case State::LocoEndLadderDown: {
        const std::optional<float> n = PlayingClipTime("LadderDownOut");
        intensity = n ? *n : 1.0f;
        break;
    }
    default: break;
    }
    return eng::math::Clamp01(intensity);
}
