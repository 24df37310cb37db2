/*
 * Turns touches into a panel position through three states: hidden, dragging and showing. Each
 * Update gathers the touches, then moves the state by them, then eases a released panel, so a
 * release is judged by the progress stored in an earlier frame. The scaler is how far the panel is
 * shown, 1 being fully; during a drag the progress is its complement, 1 minus the scaler. When the
 * panel reports that it is hidden, the touches and the state are reset.
 */
#include "game/devtools/DeveloperPanelSwipeController.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/Reflect.h"
#include "engine/time/Time.h"
#include "game/devtools/DeveloperPanel.h"

void DeveloperPanelSwipeController::Reflect(eng::TypeBuilder<DeveloperPanelSwipeController>& t) {
    t.Base<eng::Behaviour>();
}

DeveloperPanel* DeveloperPanelSwipeController::Panel() const {
    return gameObject()->GetComponent<DeveloperPanel>();
}

void DeveloperPanelSwipeController::Start() {
    _trackedTouches.reserve(5);
    if (const auto& settings = DeveloperPanel::settings) {
        _swipeFingerCount = settings->swipeFingerCount;
        _swipeTransitionSpeed = settings->swipeTransitionSpeed;
    }
    // Registered under this, so that OnDestroy can remove the listener before the captured pointer
    // goes stale.
    if (DeveloperPanel* panel = Panel())
        panel->onPanelVisibility.Add(this, [this](bool visible) { DebugPanelVisibility(visible); });
}

void DeveloperPanelSwipeController::OnDestroy() {
    if (DeveloperPanel* panel = Panel()) panel->onPanelVisibility.Remove(this);
}

void DeveloperPanelSwipeController::DebugPanelVisibility(bool isVisible) {
    if (!isVisible) ClearTouches();
}

void DeveloperPanelSwipeController::ClearTouches() {
    _trackedTouches.clear();
    _devPanelState = DevPanelInputState::PanelHidden;
    _targetScaler = 0;
    _currScaler = 0;
}

bool DeveloperPanelSwipeController::CanStartDraggingFromHidden(eng::Vector2 startPos, eng::Vector2 currentPosition) {
    // Only x counts, and travel in either direction: a touch going from 0.10 to 0.16 passes, one
    // from 0.20 to 0.30 began too far from the edge.
    return startPos.x <= kLeftEdge && std::fabs(currentPosition.x - startPos.x) >= kMinimumMove;
}

// Poses as a drag that has just ended, so that InputEnded picks the direction: progress 0 from
// hidden opens, progress 1 from showing closes. During a real drag it does nothing.
void DeveloperPanelSwipeController::Toggle() {
    if (_devPanelState == DevPanelInputState::PanelHidden) _currScaler = _currProgress = 0;
    else if (_devPanelState == DevPanelInputState::PanelShowing) _currScaler = _currProgress = 1;
    else return;
    // InputEnded returns early while a transition runs, which would leave the state at dragging.
    _doEndTransition = false;
    _devPanelState = DevPanelInputState::PanelDragging;
    InputEnded();
}

void DeveloperPanelSwipeController::Update() {
    GatherTouches();
    UpdateSwipe();
    RunTransition();
}

void DeveloperPanelSwipeController::GatherTouches() {
    eng::Camera* camera = eng::Camera::main();
    // Counts down from this frame's touches as tracked ones lift: of two touches, one ending
    // leaves 1, and the drag ends only at 0.
    int n = eng::Input::touchCount();
    for (const eng::Touch& touch : eng::Input::touches()) {
        const auto viewport = [&] {
            const eng::Vector3 v = camera->ScreenToViewportPoint({touch.position.x, touch.position.y, 0.0f});
            return eng::Vector2{v.x, v.y};
        };
        switch (touch.phase) {
        case eng::TouchPhase::Began:
            if (camera) _trackedTouches.push_back({touch.fingerId, viewport(), viewport()});
            break;
        case eng::TouchPhase::Ended:
        case eng::TouchPhase::Canceled:
            for (auto it = _trackedTouches.begin(); it != _trackedTouches.end();) {
                if (it->fingerId != touch.fingerId) {
                    ++it;
                    continue;
                }
                it = _trackedTouches.erase(it);
                if (--n == 0) InputEnded();
            }
            break;
        case eng::TouchPhase::Moved:
        case eng::TouchPhase::Stationary:
            if (!camera) break;
            for (TrackedTouch& tracked : _trackedTouches)
                if (tracked.fingerId == touch.fingerId) tracked.SetCurrentPosition(viewport());
            break;
        }
    }
}

void DeveloperPanelSwipeController::UpdateSwipe() {
    DeveloperPanel* panel = Panel();
    switch (_devPanelState) {
    case DevPanelInputState::PanelHidden:
        if (int(_trackedTouches.size()) < _swipeFingerCount) return;
        // Enough fingers must be down, but a single one passing the edge test starts the drag.
        for (const TrackedTouch& t : _trackedTouches) {
            if (!CanStartDraggingFromHidden(t.viewportStartPos, t.viewportCurrentPos)) continue;
            _devPanelState = DevPanelInputState::PanelDragging;
            if (panel) panel->Open();
            _currScaler = t.viewportCurrentPos.x;
            // A release in the very next frame goes by where the drag began, not by a stale progress.
            _currProgress = 1 - _currScaler;
            if (panel) panel->SetShownScalar(_currScaler);
            return;
        }
        return;
    case DevPanelInputState::PanelDragging: {
        if (_trackedTouches.empty()) return;
        // Follows the oldest touch still tracked; at x = 0.7 the panel is 0.7 shown and the
        // progress is 0.3.
        const float x = _trackedTouches.front().viewportCurrentPos.x;
        _currScaler = x;
        if (panel) panel->SetShownScalar(x);
        _currProgress = 1 - x;
        return;
    }
    case DevPanelInputState::PanelShowing:
        if (int(_trackedTouches.size()) < _swipeFingerCount) return;
        for (const TrackedTouch& t : _trackedTouches)
            if (t.viewportStartPos.x >= kRightEdge &&
                std::fabs(t.viewportCurrentPos.x - t.viewportStartPos.x) >= kMinimumMove) {
                _devPanelState = DevPanelInputState::PanelDragging;
                return;
            }
        return;
    }
}

void DeveloperPanelSwipeController::InputEnded() {
    if (_devPanelState != DevPanelInputState::PanelDragging || _doEndTransition) return;
    DeveloperPanel* panel = Panel();
    // A release at x = 0.6 gives p = 0.4, which opens; x = 0.3 gives 0.7, which closes. An x
    // outside 0..1 puts p out of range too, so the stored progress is clamped.
    float p = _currProgress;
    const auto close = [&] {
        _doEndTransition = true;
        _targetScaler = 0;
        _devPanelState = DevPanelInputState::PanelHidden;
        if (panel) panel->Close();
    };
    if (p < 0) p = _currProgress = 0;
    if (p > 1) {
        _currProgress = 1;
        close();
    } else if (p <= 0.5f) {
        _doEndTransition = true;
        if (panel) panel->Open();
        _devPanelState = DevPanelInputState::PanelShowing;
        _targetScaler = 1;
    } else {
        close();
    }
}

void DeveloperPanelSwipeController::RunTransition() {
    // Waits until no tracked finger is left, so that the easing does not fight a drag.
    if (!_doEndTransition || !_trackedTouches.empty()) return;
    // Clamped so that a long frame lands on the target instead of passing it. At 1/60 s and speed
    // 7.6 the step is about 0.127, which takes 0.6 to about 0.651 on the way to 1.
    const float step = std::clamp(eng::Time::deltaTime() * _swipeTransitionSpeed, 0.0f, 1.0f);
    _currScaler += (_targetScaler - _currScaler) * step;
    // Each step covers only a fraction of the gap, so the last 0.05 is jumped to finish.
    if (std::fabs(_targetScaler - _currScaler) <= kSnapDistance) {
        _currScaler = _targetScaler;
        _doEndTransition = false;
    }
    if (DeveloperPanel* panel = Panel()) panel->SetShownScalar(_currScaler);
}

ENG_REGISTER_TYPE(DeveloperPanelSwipeController);
