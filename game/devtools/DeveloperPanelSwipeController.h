#pragma once
// Opens the developer panel with a multi-finger swipe from the left edge
// and closes it with one from the right edge: follows the touches in
// viewport coordinates (0..1 across the screen), lets the panel follow the
// first finger while dragging, and on release slides it fully in (eased)
// or closes it at once.
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }
class DeveloperPanel;

class DeveloperPanelSwipeController : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<DeveloperPanelSwipeController>& t);

    enum class DevPanelInputState { PanelHidden = 0, PanelDragging = 1, PanelShowing = 2 };
    static constexpr float kLeftEdge = 0.15f;
    static constexpr float kRightEdge = 0.9f;
    static constexpr float kMinimumMove = 0.05f;
    static constexpr float kSnapDistance = 0.05f;

    struct TrackedTouch {
        int fingerId = 0;
        eng::Vector2 viewportStartPos{0.0f};
        eng::Vector2 viewportCurrentPos{0.0f};
        void SetCurrentPosition(eng::Vector2 pos) { viewportCurrentPos = pos; }
    };

    DevPanelInputState state() const { return _devPanelState; }
    float currentScaler() const { return _currScaler; }
    float currentProgress() const { return _currProgress; }
    bool transitionRunning() const { return _doEndTransition; }
    const std::vector<TrackedTouch>& trackedTouches() const { return _trackedTouches; }

    void Toggle();
    void ClearTouches();
    static bool CanStartDraggingFromHidden(eng::Vector2 startPos, eng::Vector2 currentPosition);
    void DebugPanelVisibility(bool isVisible);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void GatherTouches();
    void UpdateSwipe();
    void InputEnded();
    void RunTransition();
    DeveloperPanel* Panel() const;

    DevPanelInputState _devPanelState = DevPanelInputState::PanelHidden;
    int _swipeFingerCount = 2;
    float _swipeTransitionSpeed = 7.6f;
    float _currProgress = 1;
    std::vector<TrackedTouch> _trackedTouches;
    float _targetScaler = 0;
    float _currScaler = 0;
    bool _doEndTransition = false;
};
