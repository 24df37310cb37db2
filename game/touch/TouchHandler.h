#pragma once
// The one component through which every touch and mouse click of a level
// reaches the game. It sits on the main game camera beside the camera rig.
// Each frame it turns the platform's touches (or the left mouse button while
// no finger is down) into GameTouch records, decides which touchable owns
// each new touch, forwards moves and ends to the owner, ends taps that last
// or wander too long and offers them again, reports single taps, drives the
// mouse hover in landscape and moves the touch indicator.
//
// Routing of a new touch: the UI hit test first; then, only while it is the
// only live touch, the registered non-physical touchables and the
// touchables hit by a ray cast on the layer "Touchable", nearest winning;
// then the camera rig. A second finger takes the first finger's touch over
// to the camera rig, so that two fingers always pinch.
//
// Owners are called while their record is still in the table; an owner may
// switch input off (cancelling every touch, its own included) from inside
// any callback.
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Resources.h"
#include "game/scene/ICameraRig.h"

namespace eng {
template <class T> class TypeBuilder;
class Animation;
class AnimationClip;
class Camera;
class GameObject;
}

class GameTouch;
class GameTouchable;
class ICursorListener;
class IHoverable;
class IUITouchHandler;
class TouchLogger;

class TouchHandler : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<TouchHandler>& t);

    static constexpr int MOUSE_TOUCH_ID = 100;
    static constexpr int MAX_RAYCAST_HITS = 100;

    // One candidate of a hit test.
    struct TouchableHit {
        eng::Ref<GameTouchable> hitObject;
        float hitDistance = 0.0f;
    };

    TouchHandler();

    // ---- scene-set ----
    // The camera rig: last-resort owner of touches; the one on this object when unset.
    eng::Ref<ICameraRig> gameCamera;
    // Tap radius in screen pixels (rescaled when the hub starts without a scene-set UI handler).
    float touchRadius = 32.0f;
    // The UI hit test (a UITouchHandler); looked up on the object "UICamera" when unset.
    eng::Ref<IUITouchHandler> _uiHandler;
    eng::Ref<eng::GameObject> _interactionIndicator;
    eng::Ref<eng::Animation> _interactionIndicatorAnimation;
    eng::Asset<eng::AnimationClip> _interactionIndicatorAppearClip;
    eng::Asset<eng::AnimationClip> _interactionIndicatorDisappearClip;

    static constexpr float _maxTapTime = 0.5f;
    float _maxTapRelSpeed = 4.0f;

    // ---- interface ----
    void RegisterNonPhysicalTouchable(GameTouchable* touchable);
    // Action targets; both finish at once. One enable undoes any number of disables.
    void DisableInput();
    void EnableInput();
    void CancelTouches();
    // The live record with that id, or none.
    GameTouch* GetTouch(int id) const;
    // Creates and registers a record; none (and an error) when the id is live.
    GameTouch* AddTouch(int id, eng::Vector2 position);
    // Replays a recorded touch through the normal routing.
    void SimulateEvent(const GameTouch& recorded);
    static int GetMouseTouchID() { return MOUSE_TOUCH_ID; }
    void EnableTouchLogging(bool enable);
    void ShowTouchPos(const GameTouch&, float, float, eng::Color = eng::Color(1, 1, 1, 1)) {}
    void Log(const std::string&) {}

    // The hit test of game touchables at a screen position: the owner object, or none.
    eng::GameObject* HitTestGameTouchable(GameTouch& touch, eng::Vector2 screenPosition);

    bool touchActive() const { return _touchActive; }
    eng::Vector3 touchPosWorldSpace() const { return _touchPosWorldSpace; }
    bool touchDisabled() const { return _touchDisabled; }
    int liveTouchCount() const { return static_cast<int>(_touches.size()); }
    const GameTouch* lastEndedTouch() const { return _lastEndedTouch.get(); }
    const std::vector<eng::Ref<GameTouchable>>& nonPhysicalTouchables() const { return _nonPhysicalTouchables; }

    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    using TouchPtr = std::shared_ptr<GameTouch>;

    void InputStep();
    void MouseStep();
    void TapTests();
    void SingleTapCheck();
    void OnTouchBegan(const TouchPtr& touch);
    void OnTouchMoved(const TouchPtr& touch);
    void OnTouchEnded(const TouchPtr& touch);
    void OnTouchCancelled(const TouchPtr& touch);
    void OnTouchTapEnded(const TouchPtr& touch);
    // Ends or cancels a record: stamps it, tells the owner, keeps it as the
    // last ended touch and takes it out of the table (when it is still there).
    void FinishTouch(const TouchPtr& touch, bool cancelled);
    void HoverCheck(eng::Vector2 pointer);
    bool CheckForHoverOverUI(eng::Vector2 pointer);
    void UpdateTouchIndicator();

    TouchPtr Find(int id) const;
    bool IsLive(const GameTouch* touch) const;
    void Remove(const GameTouch* touch);
    // The owner's touchable: the first GameTouchable on the owner object.
    static GameTouchable* OwnerTouchable(const GameTouch& touch);
    eng::GameObject* cameraRigObject() const;
    // The camera rig seen as a touchable (the first GameTouchable on its object).
    GameTouchable* cameraRigTouchable() const;
    bool cameraRigAllowsFreeZoom() const;
    eng::Ray TouchRay(eng::Vector2 screenPosition) const;
    bool landscape() const;
    ICursorListener* cursor() const;

    // Live records in the order they were made.
    std::vector<TouchPtr> _touches;
    TouchPtr _lastEndedTouch;
    std::vector<eng::Ref<GameTouchable>> _nonPhysicalTouchables;
    int _touchableLayer = -1;
    int mask = 0;
    eng::Ref<ICursorListener> _cursorListener;
    eng::Ref<eng::Camera> _camera;
    std::vector<eng::RaycastHit> _hoverHits;
    std::vector<eng::RaycastHit> _touchHits;
    // Records whose cancel callback is running: a cancel asked for from
    // inside that callback does not cancel them again.
    std::vector<const GameTouch*> _cancelling;
    bool _touchDisabled = false;
    eng::Vector3 _touchPosWorldSpace{0.0f};
    bool _touchActive = false;
    eng::Ref<IHoverable> _lastHover;
    // The recorder on this object, when there is one.
    eng::Ref<TouchLogger> _touchLogger;
    void LogEvent(const GameTouch& touch);
};

