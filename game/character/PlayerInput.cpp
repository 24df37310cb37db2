/*
 * Carries a tap to a walk in stages spread over frames: AcceptTouch stores the picked brush,
 * OnTouchEnded or OnTouchIsSingleTap passes it to MoveTo, MoveTo queues navRequest, and Update
 * polls its status until the route can go to the walker. _newLocationSelected marks a plan not yet
 * delivered, and _requestNav one that may be tried again. Because a single request object is
 * reused, IsPlanInProgress decides whether it may be refilled.
 */
#include "game/character/PlayerInput.h"

#include <limits>

#include "engine/reflect/Enum.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/character/CharacterLocomotion.h"
#include "game/core/D.h"
#include "game/nav/NavBoundaryComponent.h"
#include "game/nav/NavBrushComponent.h"
#include "game/nav/NavIndicator.h"
#include "game/nav/NavManager.h"
#include "game/nav/NavRequest.h"
#include "game/scene/GameScene.h"
#include "game/touch/GameTouch.h"
#include "game/touch/TouchHandler.h"

using Status = NavRequest::RequestStatus;

ENG_REGISTER_ENUM(PlayerInput::PathState,
                  {{"Waiting", PlayerInput::PathState::Waiting}, {"EnRoute", PlayerInput::PathState::EnRoute}});
ENG_REGISTER_ENUM(PlayerInput::ControlSource,
                  {{"Game", PlayerInput::ControlSource::Game}, {"User", PlayerInput::ControlSource::User}});

void PlayerInput::Reflect(eng::TypeBuilder<PlayerInput>& t) {
    t.Base<GameTouchable>()
        .Field("currentTarget", &PlayerInput::currentTarget)
        .Field("currentCamera", &PlayerInput::currentCamera)
        .Field("_controlSource", &PlayerInput::_controlSource)
        .Field("_cooldownDuration", &PlayerInput::_cooldownDuration);
}

CharacterLocomotion* PlayerInput::walker() const { return GetComponent<CharacterLocomotion>(); }

float PlayerInput::timeSinceMovePlanStarted() const { return eng::Time::time() - _startPlanTime; }

void PlayerInput::Awake() {
    // Fresh taps only; a touch that turns into a drag goes back to the hub
    // and on to the camera.
    claimOnTouchBegan = true;
    claimOnTouchNotTap = false;
    releaseOnTouchNotTap = true;
    _requestNav = false;
}

void PlayerInput::Start() {
    if (GameScene* root = GameScene::instance()) root->SetPlayer(gameObject());
    currentCamera = eng::Camera::main();
    navManager = GameScene::navManager();
    navIndicator = GameScene::navIndicator();
    navRequest = std::make_shared<NavRequest>();
    if (NavIndicator* marker = navIndicator.get()) {
        eng::Ref<PlayerInput> self(this);
        // Reads currentCamera at each call, so a camera swapped in later is used without setting
        // the provider again.
        marker->cameraProvider = [self]() -> eng::Camera* {
            PlayerInput* input = self.get();
            return input ? input->currentCamera.get() : nullptr;
        };
    }
    if (eng::Camera* main = eng::Camera::main())
        if (TouchHandler* hub = main->GetComponent<TouchHandler>()) hub->RegisterNonPhysicalTouchable(this);
    // The rig's double-tap zoom decides; the rig has none yet.
    ignoreMultiTaps = false;
}

// ---- touches ------------------------------------------------------------------------------------

NavBrushComponent* PlayerInput::PickBrush(GameTouch& touch) {
    const eng::Vector3 screen(touch.pos.x, touch.pos.y, 0.0f);
    const eng::Vector3 pan = GameScene::ScreenToPanPoint(screen, currentCamera.get());
    // Overwrites the stored pick even on a miss, so a later touch end cannot act on an older
    // brush. navManager is not tested here; both callers do that first.
    _touchedBrush = navManager->FindNavBrushBelowPanPoint(pan, true);
    return _touchedBrush.get();
}

bool PlayerInput::AcceptTouch(GameTouch& touch) {
    // The refusals come before PickBrush because picking changes _touchedBrush; a touch refused
    // here leaves it as it was.
    if (!CanAcceptTouches() || !GameTouchable::AcceptTouch(touch) || !touch.isTap()) return false;
    if (ignoreMultiTaps && touch.tapCount > 1) return false;
    if (!navManager) {
        D::Error("Player missing NavManager so cannot plan path", this);
        return false;
    }
    return PickBrush(touch) != nullptr;
}

// Measures along the ray: with a unit direction, a brush 10 units ahead reports 9.6. A miss
// reports the largest float, so it cannot come out nearer than a real hit.
float PlayerInput::GetHitDistance(GameTouch& touch, const eng::Ray& worldRay) {
    NavBrushComponent* brush = navManager ? PickBrush(touch) : nullptr;
    if (!brush) return std::numeric_limits<float>::max();
    // The tap counts as hitting just in front of the tile.
    return glm::dot(brush->transform()->position() - worldRay.origin, worldRay.direction) - 0.4f;
}

void PlayerInput::OnTouchEnded(GameTouch& touch) {
    GameTouchable::OnTouchEnded(touch);
    NavBrushComponent* brush = _touchedBrush.get();
    // Asked again although AcceptTouch did so, because a cooldown or a change of control source
    // may have begun while the finger was down.
    if (!CanAcceptTouches() || (ignoreMultiTaps && touch.tapCount > 1) || !brush) return;
    // The marker answers every tap on a tile, even one that a plan in
    // progress then drops: the marker is all the feedback a dropped tap gets.
    PlayDestinationEffect(brush);
    // With double-tap zoom the walk waits for the single-tap report.
    if (!ignoreMultiTaps) MoveTo(brush);
}

void PlayerInput::OnTouchIsSingleTap(GameTouch&) {
    NavBrushComponent* brush = _touchedBrush.get();
    // Requires ignoreMultiTaps, the opposite of the test in OnTouchEnded, so one tap cannot order
    // the walk twice.
    if (CanAcceptTouches() && ignoreMultiTaps && brush) MoveTo(brush);
}

// ---- walks ---------------------------------------------------------------------------------------

bool PlayerInput::IsPlanInProgress() const {
    // A request without a start brush counts as free, which lets the first MoveTo through whatever
    // status a new request has.
    return navRequest && navRequest->startBrush && navRequest->status != Status::Complete;
}

bool PlayerInput::MoveTo(NavBrushComponent* destination) {
    // Set before any early return, so even a dropped tap restarts the one-second window that
    // Update measures.
    _startPlanTime = eng::Time::time();
    if (!destination) return false;
    _lastInputDestination = destination;
    if (!navRequest) navRequest = std::make_shared<NavRequest>();
    // A plan in progress: the tap is dropped.
    if (IsPlanInProgress()) return false;
    NavManager* nav = navManager.get();
    CharacterLocomotion* her = walker();
    if (!nav || !her) {
        D::Error("Player missing NavManager so cannot plan path", this);
        return false;
    }
    // Taken out before Init rewrites it, since an answered request can still be in the service's
    // queue and would otherwise be listed twice.
    nav->RemoveRequest(navRequest.get());
    navRequest->Init(her->getTargetBrush(), destination, her->navAccess);
    nav->AddRequest(navRequest);
    if (nav->ReconfigurationCount() != 0) _requestNav = true;
    // The plan starts at her target brush, so she is told to stop there, where the new route
    // begins.
    her->StopAtTargetBrush();
    _newLocationSelected = true;
    return true;
}

void PlayerInput::Update() {
    // Reset on every update, so EnRoute lasts only from the update that hands a route over until
    // the next one.
    _playerPathState = PathState::Waiting;
    if (!navRequest) return;
    NavRequest& request = *navRequest;
    // An empty route leaves _newLocationSelected set, so a route found by the second plan is still
    // delivered without another tap.
    if (request.status == Status::Complete && _newLocationSelected && !request.route.empty()) {
        _newLocationSelected = false;
        _playerPathState = PathState::EnRoute;
        // The exit is added before the walker gets the request: a route A, B, T ending on
        // teleporter T becomes A, B, T, X.
        if (IsBrushTeleporter(request.route.back().get())) InsertTeleporterExitPoint(request.route.back().get(), request);
        if (CharacterLocomotion* her = walker()) her->AddMoveRequest(navRequest);
    }
    NavManager* nav = navManager.get();
    if (_requestNav && nav && nav->ReconfigurationCount() == 0 && request.route.empty() &&
        request.status == Status::Complete) {
        // New links cannot help a request whose brushes are off the graph;
        // it was answered (and logged) once.
        if (eng::Time::time() - _startPlanTime < 1.0f && !request.cannotStart) {
            // Planned once more on the new links. The answered request is
            // still in the service's queue: take it out first, so that the
            // queue holds it once.
            nav->RemoveRequest(&request);
            // Only the status changes; the request keeps its start and end, and IsPlanInProgress
            // holds again, so taps are dropped until the answer.
            request.status = Status::Pending;
            nav->AddRequest(navRequest);
        }
        // Cleared whether or not a second plan was queued: a move that ends 1.5 seconds after the
        // tap gets none.
        _requestNav = false;
    }
}

bool PlayerInput::CanAcceptTouches() const {
    if (IsInCooldownPeriod()) return false;
    if (CharacterLocomotion* her = walker()) {
        NavBrushComponent* last = her->lastValidBrush();
        NavBrushComponent* target = her->targetBrush();
        // Taps are refused while she is on, or heading for, a permanently connected brush, so a
        // new walk cannot interrupt the passage.
        if ((last && last->hasPermanentConnections()) || (target && target->hasPermanentConnections())) return false;
    }
    return _controlSource == ControlSource::User && enabled() && isEnabled;
}

bool PlayerInput::IsInCooldownPeriod() const { return eng::Time::time() - _inputCooldownStartTime < _cooldownDuration; }

// The latest call wins, even if shorter: 2 seconds begun at 10, then 0.5 begun at 10.2, ends at
// 10.7 and not at 12.
void PlayerInput::StartMoveInputCooldown(float coolDownDuration) {
    _inputCooldownStartTime = eng::Time::time();
    _cooldownDuration = coolDownDuration;
}

void PlayerInput::CancelPendingRoutePlan() {
    if (NavManager* nav = navManager.get()) nav->RemoveRequest(navRequest.get());
    // Without this, Update would take the Complete status set below as an answer and deliver any
    // route still in the request.
    _newLocationSelected = false;
    if (NavIndicator* marker = navIndicator.get()) marker->Clear();
    if (navRequest) {
        navRequest->startBrush = nullptr;
        navRequest->status = Status::Complete;
    }
}

void PlayerInput::CancelMove() {
    if (CharacterLocomotion* her = walker()) her->StopMove();
    CancelPendingRoutePlan();
}

void PlayerInput::PlayDestinationEffect(NavBrushComponent* brush) {
    if (NavIndicator* marker = navIndicator.get()) marker->PlayForBrush(brush);
}

bool PlayerInput::IsBrushTeleporter(const NavBrushComponent* targetBrush) {
    return targetBrush && targetBrush->hasPermanentConnections();
}

void PlayerInput::InsertTeleporterExitPoint(NavBrushComponent* targetBrush, NavRequest& route) {
    if (!targetBrush) return;
    for (const auto& ref : targetBrush->boundaries()) {
        NavBoundaryComponent* b = ref.get();
        if (!b || !b->permanentConnection) continue;
        if (NavBrushComponent* beyond = b->permanentConnection->parentBrush()) route.route.emplace_back(beyond);
        // Stops at the first permanent connection even when it has no parent brush; the route then
        // stays as it was.
        return;
    }
}

ENG_REGISTER_TYPE(PlayerInput);
