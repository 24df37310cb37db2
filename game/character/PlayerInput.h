#pragma once
// Tap to walk: a non-physical touchable on the heroine's object. It owns
// fresh taps on walkable tiles (the tile under the tap, picked when the touch
// is accepted), shows the destination marker, queues the heroine's one route
// request with the navigation service and, once the service has answered,
// hands the route to her walker. A tap made while pieces move is planned on
// the old links and planned once more if that found no route and the move
// ended within a second.
#include <memory>

#include "engine/core/Ref.h"
#include "game/touch/GameTouchable.h"

namespace eng {
template <class T> class TypeBuilder;
class Camera;
}

class CharacterLocomotion;
class NavBrushComponent;
class NavIndicator;
class NavManager;
class NavRequest;

class PlayerInput : public GameTouchable {
public:
    static void Reflect(eng::TypeBuilder<PlayerInput>& t);

    enum class PathState : int { Waiting = 0, EnRoute = 1 };
    enum class ControlSource : int { Game = 0, User = 1 };

    eng::Ref<NavManager> navManager;
    // The heroine's one route request, reused for every walk.
    std::shared_ptr<NavRequest> navRequest;
    int currentTarget = 0;
    // The camera through which taps become pan points (level scripts swap it).
    eng::Ref<eng::Camera> currentCamera;
    eng::Ref<NavIndicator> navIndicator;

    NavBrushComponent* lastInputDestination() const { return _lastInputDestination.get(); }
    PathState playerPathState() const { return _playerPathState; }
    ControlSource controlSource() const { return _controlSource; }
    NavBrushComponent* touchedBrush() const { return _touchedBrush.get(); }
    float timeSinceMovePlanStarted() const;

    // ---- touchable ----
    bool showTouchIndicator() const override { return false; }
    float GetHitDistance(GameTouch& touch, const eng::Ray& worldRay) override;
    bool AcceptTouch(GameTouch& touch) override;
    void OnTouchBegan(GameTouch& touch) override { GameTouchable::OnTouchBegan(touch); }
    void OnTouchEnded(GameTouch& touch) override;
    void OnTouchCancelled(GameTouch&) override {}
    void OnTouchIsSingleTap(GameTouch& touch) override;

    // Starts a walk to the destination; false when there is none or the tap
    // is dropped because a plan is still in progress.
    bool MoveTo(NavBrushComponent* destination);
    bool CanAcceptTouches() const;
    bool IsInCooldownPeriod() const;
    void StartMoveInputCooldown(float coolDownDuration);
    void CancelPendingRoutePlan();
    void CancelMove();
    void SetControlSource(ControlSource source) { _controlSource = source; }
    void PlayDestinationEffect(NavBrushComponent* brush);
    static bool IsBrushTeleporter(const NavBrushComponent* targetBrush);
    // Appends the brush beyond the first permanently connected boundary.
    static void InsertTeleporterExitPoint(NavBrushComponent* targetBrush, NavRequest& route);
    // Whether the request was given a start and has not been answered yet.
    bool IsPlanInProgress() const;

    CharacterLocomotion* walker() const;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    NavBrushComponent* PickBrush(GameTouch& touch);

    PathState _playerPathState = PathState::Waiting;
    bool _newLocationSelected = false;
    eng::Ref<NavBrushComponent> _touchedBrush;
    ControlSource _controlSource = ControlSource::User;
    eng::Ref<NavBrushComponent> _lastInputDestination;
    float _startPlanTime = 0.0f;
    bool _requestNav = false;
    float _inputCooldownStartTime = 0.0f;
    float _cooldownDuration = 0.5f;
};
