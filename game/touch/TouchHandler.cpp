/*
 * Turns fingers and the left mouse button into touch records and routes each to at most one owner:
 * a UI object, a touchable in the scene or the camera rig. Update runs InputStep, which passes
 * begins, moves and ends to the owners, then lets TapTests demote touches that are no longer taps
 * and SingleTapCheck report lone taps. Owners' callbacks may disable input or cancel touches at
 * any moment, so loops run over copies, records are held by shared handles, and _touchDisabled and
 * IsLive are tested again after calling out.
 */
#include "game/touch/TouchHandler.h"
#include "game/touch/TouchLogger.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Project.h"
#include "engine/scene/Reflect.h"
#include "engine/time/Time.h"
#include "game/core/D.h"
#include "game/core/RenderDebug.h"
#include "game/cursor/QLCursor.h"
#include "game/orientation/OrientationOverrideManager.h"
#include "game/scene/GameScene.h"
#include "game/touch/GameTouch.h"
#include "game/touch/GameTouchable.h"
#include "game/touch/IDragHandle.h"
#include "game/touch/IHoverable.h"
#include "game/touch/IUITouchHandler.h"
#include "game/touch/InterfaceCollectorService.h"
#include "game/touch/TouchableProxy.h"

using eng::GameObject;
using eng::Input;
using eng::TouchPhase;
using eng::Vector2;
using eng::Vector3;

namespace {

constexpr float kFarAway = std::numeric_limits<float>::max();

// The hit test's ray, drawn to each hit in development builds: green to a
// touchable that accepts, grey to one that refuses, red to a solid blocker.
constexpr eng::Color kAcceptedHitColour(0.0f, 1.0f, 0.0f, 1.0f);
constexpr eng::Color kRefusedHitColour(0.5f, 0.5f, 0.5f, 1.0f);
constexpr eng::Color kBlockingHitColour(1.0f, 0.0f, 0.0f, 1.0f);
constexpr float kHitLineSeconds = 1.0f;

// Whether the component's registered type is, or derives from, the named
// one. Used for the totem's touchables, which live in a library above this one.
bool IsOfType(const eng::Component* c, const char* typeName) {
    // A name that is not registered gives no type and the answer is false, so renaming one of the
    // totem's types without changing the string here silently stops its hover.
    const eng::TypeInfo* wanted = eng::TypeRegistry::Find(typeName);
    const eng::TypeInfo* own = c ? c->typeInfo() : nullptr;
    return wanted && own && own->IsA(*wanted);
}

// Marks a record as being cancelled for as long as its owner's cancel callback runs.
class CancelScope {
public:
    // CancelTouches skips the records listed here. Without that, an owner that disables input from
    // its cancel callback would have the same touch cancelled again, without end.
    CancelScope(std::vector<const GameTouch*>& list, const GameTouch* touch) : _list(list), _touch(touch) {
        _list.push_back(touch);
    }
    ~CancelScope() {
        auto it = std::find(_list.begin(), _list.end(), _touch);
        if (it != _list.end()) _list.erase(it);
    }
    // A copy's destructor would take the entry out while the callback is still running.
    CancelScope(const CancelScope&) = delete;
    CancelScope& operator=(const CancelScope&) = delete;

private:
    std::vector<const GameTouch*>& _list;
    const GameTouch* _touch;
};

} // namespace

void TouchHandler::Reflect(eng::TypeBuilder<TouchHandler>& t) {
    t.Base<eng::Behaviour>()
        .Field("gameCamera", &TouchHandler::gameCamera)
        .Field("touchRadius", &TouchHandler::touchRadius)
        .Field("_maxTapRelSpeed", &TouchHandler::_maxTapRelSpeed)
        .Field("_uiHandler", &TouchHandler::_uiHandler)
        .Field("_interactionIndicator", &TouchHandler::_interactionIndicator)
        .Field("_interactionIndicatorAnimation", &TouchHandler::_interactionIndicatorAnimation)
        .Field("_interactionIndicatorAppearClip", &TouchHandler::_interactionIndicatorAppearClip)
        .Field("_interactionIndicatorDisappearClip", &TouchHandler::_interactionIndicatorDisappearClip)
        .Target("DisableInput", &TouchHandler::DisableInput)
        .Target("EnableInput", &TouchHandler::EnableInput);
}

TouchHandler::TouchHandler() {
    // Both hit buffers are allocated once: the ray casts allocate nothing.
    _hoverHits.resize(MAX_RAYCAST_HITS);
    _touchHits.resize(MAX_RAYCAST_HITS);
}

// ---- start ----------------------------------------------------------------------

void TouchHandler::Start() {
    // Outside landscape the listener stays empty, so users of cursor() test it for null.
    if (landscape()) _cursorListener = Service<QLCursor>::Instance();
    _touchableLayer = eng::Project::NameToLayer("Touchable");
    // Layer 8, for example, gives the mask 256. If the layer is not defined the mask is 0, which
    // selects no layer for the touch and hover rays.
    mask = _touchableLayer >= 0 ? (1 << _touchableLayer) : 0;
    if (!gameCamera) gameCamera = GetComponent<ICameraRig>();
    _camera = GetComponent<eng::Camera>();
    _touchLogger = GetComponent<TouchLogger>();
    if (!_uiHandler) {
        if (GameObject* ui = GameObject::Find("UICamera"))
            for (auto& c : ui->components())
                if (auto* handler = dynamic_cast<IUITouchHandler*>(c.get()); handler && !c->IsDestroyed()) {
                    _uiHandler = handler;
                    break;
                }
        // Pixels that one world unit spans through the main camera now. Without
        // a main camera there is no length to measure by and the radius stays.
        const float worldLength = GameScene::ScreenToWorldLength(touchRadius);
        // A radius of 20 pixels that measures 0.5 world units becomes 20 / 0.5 = 40 pixels, the
        // span of one unit. AddTouch and TapTests compare screen distances with this value.
        if (worldLength > 0.0f) touchRadius *= 1.0f / worldLength;
    }
    if (GameScene* root = GameScene::instance()) {
        // Keyed on a handle, so that a hub destroyed before the root is never called.
        eng::Ref<TouchHandler> self(this);
        // Events for which the root has no handler are skipped. Both disabling events lead to the
        // same method.
        auto subscribe = [&](SceneEvent e, void (TouchHandler::*method)()) {
            if (SceneEventHandler* handler = root->GetEventHandler(e))
                handler->EventReceived += SceneEventHandler::EventHandler(this, [self, method] {
                    if (TouchHandler* hub = self.get()) (hub->*method)();
                });
        };
        subscribe(SceneEvent::DisableInput, &TouchHandler::DisableInput);
        subscribe(SceneEvent::DisableInputAndHidePauseButton, &TouchHandler::DisableInput);
        subscribe(SceneEvent::EnableInput, &TouchHandler::EnableInput);
    }
}

// ---- interface --------------------------------------------------------------------

void TouchHandler::RegisterNonPhysicalTouchable(GameTouchable* touchable) { _nonPhysicalTouchables.emplace_back(touchable); }

// The flag is set before the touches are cancelled, so owners called from CancelTouches already
// see input off. InputStep and TapTests read it after each callback and stop.
void TouchHandler::DisableInput() {
    _touchDisabled = true;
    if (ICursorListener* c = cursor()) c->DisableGameCursor();
    CancelTouches();
}

void TouchHandler::EnableInput() {
    _touchDisabled = false;
    if (ICursorListener* c = cursor()) c->EnableGameCursor();
}

// Each pass searches the table afresh, because a cancel callback may add or remove touches and
// would invalidate an iterator. The loop ends when the table is empty or holds only records whose
// cancel is already under way further up the stack.
void TouchHandler::CancelTouches() {
    for (;;) {
        TouchPtr next;
        for (const TouchPtr& t : _touches)
            if (std::find(_cancelling.begin(), _cancelling.end(), t.get()) == _cancelling.end()) {
                next = t;
                break;
            }
        if (!next) return;
        OnTouchCancelled(next);
    }
}

// The pointer does not own the record, and is null for an unknown id. A caller that keeps it
// beyond the touch's life needs a shared handle.
GameTouch* TouchHandler::GetTouch(int id) const { return Find(id).get(); }

GameTouch* TouchHandler::AddTouch(int id, Vector2 position) {
    if (Find(id)) {
        D::Error("Duplicate touch id", id);
        return nullptr;
    }
    auto touch = std::make_shared<GameTouch>(id);
    touch->tapCount = 1;
    // A press close to the last ended touch in both place and time continues its run: after a tap
    // with count 1 it gets 2. After a drag, whose count is 0, it gets 0 + 1 = 1 and is a fresh
    // tap.
    if (_lastEndedTouch && glm::length(_lastEndedTouch->pos - position) < touchRadius &&
        eng::Time::time() - _lastEndedTouch->endTime < _maxTapTime)
        touch->tapCount = _lastEndedTouch->tapCount + 1;
    touch->pos = touch->lastPos = touch->initialPos = position;
    _touches.push_back(touch);
    return touch.get();
}

// Plays back a recorded event through the same routing as live input. A repeated Began for a live
// id throws, while moves and ends for an unknown id are dropped, as are stationary and cancelled
// records.
void TouchHandler::SimulateEvent(const GameTouch& recorded) {
    switch (recorded.phase) {
    case TouchPhase::Began: {
        if (Find(recorded.id)) throw std::runtime_error("Duplicate touch ID");
        AddTouch(recorded.id, recorded.pos);
        TouchPtr touch = Find(recorded.id);
        if (!touch) return;
        // The recorded values, tapCount included, replace those AddTouch worked out. The copied
        // owner does not matter, since OnTouchBegan assigns one.
        touch->Copy(recorded);
        OnTouchBegan(touch);
        return;
    }
    case TouchPhase::Moved:
    case TouchPhase::Ended: {
        TouchPtr touch = Find(recorded.id);
        if (!touch) return;
        // Copy overwrites the owner with the recorded one, so the owner found by live routing is
        // saved and put back.
        eng::Ref<GameObject> owner = touch->owner;
        touch->Copy(recorded);
        touch->owner = owner;
        OnTouchMoved(touch);
        // An end is first delivered as a move to its final position. The owner may cancel the
        // touch during that move, and must then not hear an end as well.
        if (recorded.phase == TouchPhase::Ended && IsLive(touch.get())) OnTouchEnded(touch);
        return;
    }
    default: return;
    }
}

void TouchHandler::EnableTouchLogging(bool enable) {
    if (enable) D::Error("Attempt to enable touch logging when ENABLE_TOUCH_LOGGING is not defined");
}

// ---- every frame --------------------------------------------------------------------

void TouchHandler::Update() {
    if (!_touchDisabled) {
        InputStep();
    } else if (landscape()) {
        if (ICursorListener* c = cursor()) {
            // With input off no touch is made, but the landscape cursor still shows the button
            // going down and up.
            if (Input::GetMouseButtonUp(0)) c->ShowDefaultCursor();
            if (Input::GetMouseButtonDown(0)) c->ShowClickedCursor();
        }
    }
    if (landscape())
        if (ICursorListener* c = cursor()) {
            Vector3 mouse = Input::mousePosition();
            c->OnUpdate(Vector2(mouse.x, mouse.y));
        }
}

void TouchHandler::InputStep() {
    // A copy: owners' callbacks run inside the loop. Input switched off by an
    // owner stops the step.
    const std::vector<eng::Touch> fingers = Input::touches();
    for (const eng::Touch& finger : fingers) {
        if (_touchDisabled) return;
        switch (finger.phase) {
        case TouchPhase::Began:
            // A finger whose id is still in the table is refused, and the record already there
            // carries on unchanged.
            if (AddTouch(finger.fingerId, finger.position)) {
                TouchPtr touch = Find(finger.fingerId);
                touch->phase = TouchPhase::Began;
                touch->pos = touch->lastPos = touch->initialPos = finger.position;
                OnTouchBegan(touch);
            }
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            if (TouchPtr touch = Find(finger.fingerId)) {
                // A platform cancel ends the touch like a lift.
                touch->phase = finger.phase;
                touch->lastPos = touch->pos;
                touch->pos = finger.position;
                OnTouchEnded(touch);
            }
            break;
        case TouchPhase::Moved:
            if (TouchPtr touch = Find(finger.fingerId)) {
                touch->phase = TouchPhase::Moved;
                // The old position moves to lastPos first, so that pos - lastPos is the motion of
                // this event for the owner.
                touch->lastPos = touch->pos;
                touch->pos = finger.position;
                OnTouchMoved(touch);
            }
            break;
        case TouchPhase::Stationary: break;
        }
    }
    if (_touchDisabled) return;
    // The mouse is read only in frames without fingers.
    if (Input::touchCount() == 0) MouseStep();
    if (_touchDisabled) return;
    TapTests();
    if (_touchDisabled) return;
    SingleTapCheck();
}

void TouchHandler::MouseStep() {
    const Vector3 mouse = Input::mousePosition();
    const Vector2 pointer(mouse.x, mouse.y);
    auto endMouseTouch = [&] {
        if (TouchPtr touch = Find(MOUSE_TOUCH_ID)) {
            touch->phase = TouchPhase::Ended;
            touch->lastPos = touch->pos;
            touch->pos = pointer;
            OnTouchEnded(touch);
        }
    };
    if (Input::GetMouseButtonDown(0)) {
        if (landscape())
            if (ICursorListener* c = cursor()) c->ShowClickedCursor();
        const bool inside = pointer.x >= 0.0f && pointer.x <= static_cast<float>(eng::Screen::width()) &&
                            pointer.y >= 0.0f && pointer.y <= static_cast<float>(eng::Screen::height());
        if (inside) {
            // A mouse record still live from an earlier press is ended first, since AddTouch would
            // refuse a second one with the same id.
            endMouseTouch();
            if (_touchDisabled) return;
            if (AddTouch(MOUSE_TOUCH_ID, pointer)) {
                TouchPtr touch = Find(MOUSE_TOUCH_ID);
                touch->phase = TouchPhase::Began;
                touch->pos = touch->lastPos = touch->initialPos = pointer;
                OnTouchBegan(touch);
            }
            // A click pressed and released within one frame is a whole tap;
            // left live, its record would stand in the way of every later touch.
            if (!_touchDisabled && !Input::GetMouseButton(0)) endMouseTouch();
        }
    } else if (Input::GetMouseButtonUp(0)) {
        if (landscape())
            if (ICursorListener* c = cursor()) c->ShowDefaultCursor();
        // Unlike a press, a release is not tested against the screen's bounds, so a drag that
        // leaves the window still ends.
        endMouseTouch();
    } else if (Input::GetMouseButton(0)) {
        if (TouchPtr touch = Find(MOUSE_TOUCH_ID)) {
            Vector2 d = touch->pos - pointer;
            // The squared distance is compared, so the limit is 0.00001 pixels. The Stationary
            // phase matters even without a callback: TapTests passes over records still in Began,
            // and so could not time a press held still.
            if (glm::dot(d, d) < 1e-10f) {
                touch->phase = TouchPhase::Stationary;
            } else {
                touch->phase = TouchPhase::Moved;
                touch->lastPos = touch->pos;
                touch->pos = pointer;
                OnTouchMoved(touch);
            }
        }
    }
    if (_touchDisabled) return;
    if (landscape()) HoverCheck(pointer);
}

void TouchHandler::TapTests() {
    const float now = eng::Time::time();
    const std::vector<TouchPtr> touches = _touches;
    for (const TouchPtr& touch : touches) {
        if (_touchDisabled) return;
        if (!IsLive(touch.get())) continue;
        if (touch->phase != TouchPhase::Moved && touch->phase != TouchPhase::Stationary) continue;
        const float t = now - touch->startTime();
        const float d = glm::length(touch->pos - touch->initialPos);
        // More than one of the three tests may hold in a frame. The first call sets tapCount to 0,
        // and the others then return at once.
        if (t > _maxTapTime) OnTouchTapEnded(touch);
        if (d > touchRadius) OnTouchTapEnded(touch);
        // Catches a quick flick before it has left the radius. With a radius of 40 and a
        // _maxTapRelSpeed of 2 the limit is 80 pixels per second: 12 pixels in 0.13 s is about 92
        // and ends the tap. The wait of 0.125 s keeps a tiny early jitter, divided by a tiny time,
        // from counting.
        if (t > 0.125f && d / t > _maxTapRelSpeed * touchRadius) OnTouchTapEnded(touch);
    }
}

void TouchHandler::SingleTapCheck() {
    // A second tap in time raises the count to 2, and a drag leaves it at 0, so neither is
    // reported as single. A live touch with the same id postpones the decision, because it may be
    // that second tap.
    if (!_lastEndedTouch || _lastEndedTouch->tapCount != 1 || Find(_lastEndedTouch->id)) return;
    if (eng::Time::time() - _lastEndedTouch->endTime <= _maxTapTime) return;
    // Cleared before the owner hears of it, so that a touch the owner's
    // reaction ends is kept as the next last ended touch.
    TouchPtr tap = std::move(_lastEndedTouch);
    _lastEndedTouch.reset();
    if (GameTouchable* owner = OwnerTouchable(*tap)) owner->OnTouchIsSingleTap(*tap);
}

// ---- routing --------------------------------------------------------------------------

void TouchHandler::OnTouchBegan(const TouchPtr& touch) {
    // Ownership is decided in order: UI, then the scene if this is the sole touch, then the camera
    // rig. The owner's OnTouchBegan runs last, when the record already names it.
    LogEvent(*touch);
    GameObject* rig = cameraRigObject();
    if (_touches.size() == 2) {
        // The second finger: the first finger's touch goes over to the camera rig.
        TouchPtr earlier;
        for (const TouchPtr& t : _touches)
            if (t != touch && (!earlier || t->startTime() < earlier->startTime())) earlier = t;
        if (earlier && earlier->owner.get() != rig) {
            // The previous owner is told directly, not through FinishTouch, because the finger is
            // still down and its record has to stay in the table for the rig.
            if (GameTouchable* previous = OwnerTouchable(*earlier)) previous->OnTouchCancelled(*earlier);
            if (IsLive(earlier.get())) {
                earlier->owner = rig;
                if (GameTouchable* camera = cameraRigTouchable()) camera->OnTouchBegan(*earlier);
            }
        }
        // The callbacks above may have cancelled the new touch too, for instance by disabling
        // input; it must not be given an owner after that.
        if (!IsLive(touch.get())) return;
    }
    GameObject* owner = nullptr;
    if (IUITouchHandler* ui = _uiHandler.get()) owner = ui->HitTest(*touch);
    // With more than one finger down the scene is not tested, so a further finger goes to the UI
    // or the rig and cannot pick up a second piece.
    if (!owner && _touches.size() == 1) owner = HitTestGameTouchable(*touch, touch->initialPos);
    if (!IsLive(touch.get())) return;
    if (!owner) {
        GameTouchable* camera = cameraRigTouchable();
        // The rig passes through the same acceptance test as other touchables. If it refuses, the
        // touch lives on without an owner and its events reach nobody.
        if (camera && camera->isEnabled && camera->AcceptTouch(*touch)) owner = cameraRigObject();
    }
    touch->owner = owner;
    if (GameTouchable* t = OwnerTouchable(*touch)) t->OnTouchBegan(*touch);
}

// Finds the nearest touchable that accepts the touch, from the registered non-physical ones and
// the ray's hits, and returns its object or null. During free zoom nothing in the scene can be
// picked, which leaves the touch to the rig.
GameObject* TouchHandler::HitTestGameTouchable(GameTouch& touch, Vector2 screenPosition) {
    if (cameraRigAllowsFreeZoom() || !_camera) return nullptr;
    const eng::Ray ray = TouchRay(screenPosition);
    std::vector<TouchableHit> candidates;
    const auto nonPhysicals = _nonPhysicalTouchables;
    for (const auto& ref : nonPhysicals) {
        GameTouchable* t = ref.get();
        if (t && t->AcceptTouch(touch)) candidates.push_back({t, t->GetHitDistance(touch, ray)});
    }
    // Candidates before index n are non-physical and those from n on come from the ray. The erase
    // below depends on this split.
    const std::size_t n = candidates.size();
    const int count = eng::Physics::RaycastNonAlloc(ray, _touchHits.data(), MAX_RAYCAST_HITS, eng::Physics::kInfinity, mask);
    float blocking = kFarAway;
    for (int i = 0; i < count; ++i) {
        const eng::RaycastHit& hit = _touchHits[static_cast<std::size_t>(i)];
        // The loop does not rely on hits arriving sorted. Take a touchable at 5, a solid at 3 and
        // a touchable at 8: the first is added, the solid then erases it, and the last is skipped
        // here because 8 is not below 3.
        if (hit.distance >= blocking) continue;
        GameObject* go = hit.gameObject();
        if (!go) continue;
        if (GameTouchable* t = go->GetComponent<GameTouchable>()) {
            // A refusing touchable neither competes nor blocks.
            if (t->AcceptTouch(touch)) {
                RenderDebug::DrawLine(ray.origin, hit.point, kAcceptedHitColour, kHitLineSeconds);
                // Once a non-physical touchable has accepted, a ray hit competes only if it may
                // override; it must then also be nearer to win.
                if (n == 0 || t->CanOverRideNonPhysicals()) candidates.push_back({t, hit.distance});
            } else {
                RenderDebug::DrawLine(ray.origin, hit.point, kRefusedHitColour, kHitLineSeconds);
            }
        } else {
            // A solid piece in front hides what lies behind it; the
            // non-physical candidates are never hidden.
            RenderDebug::DrawLine(ray.origin, hit.point, kBlockingHitColour, kHitLineSeconds);
            blocking = hit.distance;
            auto first = candidates.begin() + static_cast<std::ptrdiff_t>(n);
            candidates.erase(std::remove_if(first, candidates.end(),
                                            [&](const TouchableHit& c) { return c.hitDistance > blocking; }),
                             candidates.end());
        }
    }
    const TouchableHit* winner = nullptr;
    // The comparison is strict, so at equal distances the earlier candidate wins, and non-physical
    // ones come first.
    for (const TouchableHit& c : candidates)
        if (c.hitObject && (!winner || c.hitDistance < winner->hitDistance)) winner = &c;
    return winner ? winner->hitObject->gameObject() : nullptr;
}

// Ends the tap state of a touch, once per touch, and lets an owner that wants only taps give it
// up. An owner that answers false from ReleaseOnTapEnded keeps the touch and goes on receiving its
// moves.
void TouchHandler::OnTouchTapEnded(const TouchPtr& touch) {
    if (!touch->isTap()) return;
    // Must precede the new hit test: AcceptTouch reads tapCount, and 0 makes it consult
    // claimOnTouchNotTap instead of claimOnTouchBegan.
    touch->tapCount = 0;
    GameTouchable* owner = OwnerTouchable(*touch);
    if (!owner || !owner->ReleaseOnTapEnded(*touch)) return;
    if (!IsLive(touch.get())) return;
    // Offered again as a non-tap; the previous owner hears no cancel.
    if (_touches.size() == 1) {
        // The test uses the point where the finger first landed, so a drag picks up the piece it
        // started on even if the finger has since slid off it.
        GameObject* next = HitTestGameTouchable(*touch, touch->initialPos);
        if (!IsLive(touch.get())) return;
        if (!next) {
            GameTouchable* camera = cameraRigTouchable();
            if (camera && camera->isEnabled && camera->AcceptTouch(*touch)) next = cameraRigObject();
        }
        touch->owner = next;
    }
    // With several fingers down the owner is unchanged and its OnTouchBegan runs again, now with a
    // tapCount of 0.
    if (GameTouchable* t = OwnerTouchable(*touch)) t->OnTouchBegan(*touch);
}

void TouchHandler::LogEvent(const GameTouch& touch) {
    if (TouchLogger* logger = _touchLogger.get()) logger->LogEvent(touch);
}

void TouchHandler::OnTouchMoved(const TouchPtr& touch) {
    LogEvent(*touch);
    if (GameTouchable* owner = OwnerTouchable(*touch)) owner->OnTouchMoved(*touch);
}

void TouchHandler::OnTouchEnded(const TouchPtr& touch) { FinishTouch(touch, false); }

void TouchHandler::OnTouchCancelled(const TouchPtr& touch) { FinishTouch(touch, true); }

void TouchHandler::FinishTouch(const TouchPtr& touch, bool cancelled) {
    // The caller's handle keeps the record alive while the owner runs, even
    // when the owner's reaction takes it out of the table.
    touch->endTime = eng::Time::time();
    // A lift keeps the phase its caller set; only a cancel is stamped here, before logging, so
    // that the log shows it.
    if (cancelled) touch->phase = TouchPhase::Canceled;
    LogEvent(*touch);
    if (GameTouchable* owner = OwnerTouchable(*touch)) {
        if (cancelled) {
            // The mark lasts just for this block and is removed even if the callback throws.
            CancelScope scope(_cancelling, touch.get());
            owner->OnTouchCancelled(*touch);
        } else {
            owner->OnTouchEnded(*touch);
        }
    }
    // The record outlives its place in the table: AddTouch measures the next press against it, and
    // SingleTapCheck waits on its endTime. It leaves the table only after the callback, so the
    // owner can still look it up while it reacts.
    _lastEndedTouch = touch;
    Remove(touch.get());
}

// ---- hover --------------------------------------------------------------------------

bool TouchHandler::CheckForHoverOverUI(Vector2 pointer) {
    // Answers whether the pointer is over any UI touchable, and keeps _lastHover so that a UI
    // hoverable hears when the pointer leaves it.
    IUITouchHandler* ui = _uiHandler.get();
    GameObject* over = ui ? ui->HitTestHover(pointer.x, pointer.y) : nullptr;
    if (!over) {
        if (IHoverable* last = _lastHover.get()) {
            _lastHover = nullptr;
            last->OnHoverEnd();
        }
        return false;
    }
    GameTouchable* touchable = over->GetComponent<GameTouchable>();
    auto* hoverable = dynamic_cast<IHoverable*>(touchable);
    // A UI object that cannot be hovered still counts as UI, so it shields the scene behind it
    // from hover and the wheel.
    if (!hoverable) return true;
    IHoverable* last = _lastHover.get();
    // The end for the old hoverable comes before the hover of the new one. Resting on the same one
    // repeats OnHover each time without an end between.
    if (last && last != hoverable) last->OnHoverEnd();
    hoverable->OnHover();
    _lastHover = hoverable;
    return true;
}

void TouchHandler::HoverCheck(Vector2 pointer) {
    const bool overUI = CheckForHoverOverUI(pointer);
    // The wheel zooms the level only while the pointer is not over the UI.
    if (ICameraRig* rig = gameCamera.get()) rig->SetHasMouseWheelFocus(!overUI);
    // The wheel focus is settled before this exit, so it is updated even when no piece can be
    // hovered.
    if (overUI || cameraRigAllowsFreeZoom()) return;
    if (!InterfaceCollectorService::IsValid() || !_camera) return;
    const std::vector<IHoverable*> hoverables =
        InterfaceCollectorService::Instance()->GetListOfBehavioursForInterface<IHoverable>();
    const eng::Ray ray = TouchRay(pointer);
    const int count = eng::Physics::RaycastNonAlloc(ray, _hoverHits.data(), MAX_RAYCAST_HITS, eng::Physics::kInfinity, mask);
    float best = kFarAway;
    IHoverable* bestHoverable = nullptr;
    for (int i = 0; i < count; ++i) {
        const eng::RaycastHit& hit = _hoverHits[static_cast<std::size_t>(i)];
        // Only hits nearer than the best so far matter, whatever their order. With a handle at 4
        // and a wall at 2, the wall lowers the best to 2 and clears the handle.
        if (hit.distance >= best) continue;
        GameObject* hitObject = hit.gameObject();
        if (!hitObject) continue;
        const bool hitHasTouchable = hitObject->GetComponent<GameTouchable>() != nullptr;
        for (IHoverable* h : hoverables) {
            auto* behaviour = dynamic_cast<eng::Behaviour*>(h);
            if (!behaviour) continue;
            if (behaviour->gameObject() == hitObject) {
                auto* touchable = dynamic_cast<GameTouchable*>(h);
                if (!touchable) {
                    D::Error("No GameTouchable found on hoverable", behaviour);
                    return;
                }
                bool allowed = false;
                // The totem's parts may glow without asking a drag handle. Other hoverables must
                // be a handle or a proxy; anything else stays disallowed and is passed over.
                if (IsOfType(touchable, "TotemPoleInput") || IsOfType(touchable, "TotemCubeProxy")) {
                    allowed = true;
                } else if (auto* handle = dynamic_cast<IDragHandle*>(touchable)) {
                    allowed = handle->TargetAllowsDrag();
                } else if (auto* proxy = dynamic_cast<TouchableProxy*>(touchable)) {
                    auto* targetHandle = dynamic_cast<IDragHandle*>(proxy->touchable.get());
                    // A proxy is judged by the touchable it points to. It may glow if that is no
                    // drag handle or the handle has no Draggable; otherwise the Draggable has to
                    // allow dragging now.
                    allowed = !targetHandle || !targetHandle->HasTargetDraggable() || targetHandle->TargetAllowsDrag();
                }
                if (allowed && touchable->isEnabled) {
                    best = hit.distance;
                    bestHoverable = h;
                }
            } else if (!hitHasTouchable) {
                // An object without a touchable hides what lies behind it. One that has a
                // touchable but may not glow is ignored instead, and hides nothing.
                best = hit.distance;
                bestHoverable = nullptr;
            }
        }
    }
    // World hoverables hear no end of hover.
    if (bestHoverable) bestHoverable->OnHover();
}

// ---- touch indicator -------------------------------------------------------------------

void TouchHandler::LateUpdate() {
    if (_interactionIndicator) UpdateTouchIndicator();
}

void TouchHandler::UpdateTouchIndicator() {
    bool active = false;
    if (_touches.size() == 1) {
        GameTouch& touch = *_touches.front();
        GameObject* rig = cameraRigObject();
        GameTouchable* owner = OwnerTouchable(touch);
        // Touches owned by the camera rig show no indicator, nor do those with two or more fingers
        // down, as the size test above requires exactly one.
        if (owner && touch.owner.get() != rig && owner->showTouchIndicator()) {
            _touchPosWorldSpace = owner->GetTouchIndicatorPosition(touch);
            if (_camera) {
                // One world unit along the camera's ray through the target's
                // screen position: just in front of the camera, over the piece.
                const Vector3 screen = _camera->WorldToScreenPoint(_touchPosWorldSpace);
                const eng::Ray ray = _camera->ScreenPointToRay(Vector3(screen.x, screen.y, 0.0f));
                _interactionIndicator->transform()->SetPosition(ray.GetPoint(1.0f));
            }
            active = true;
        }
    }
    // The position above is refreshed on every call, but a clip starts only when the state flips,
    // so a running animation is not restarted.
    if (active == _touchActive) return;
    _touchActive = active;
    const eng::Asset<eng::AnimationClip>& clip =
        active ? _interactionIndicatorAppearClip : _interactionIndicatorDisappearClip;
    // The object is switched on for the appear clip but not switched off here, which leaves it
    // active while the disappear clip plays.
    if (active) _interactionIndicator->SetActive(true);
    eng::Animation* anim = _interactionIndicatorAnimation.get();
    if (anim && clip.shared()) {
        eng::AnimationState* state = anim->AddClip(clip);
        if (state) anim->Play(state->name());
    }
}

// ---- helpers ----------------------------------------------------------------------------

TouchHandler::TouchPtr TouchHandler::Find(int id) const {
    for (const TouchPtr& t : _touches)
        if (t->id == id) return t;
    return nullptr;
}

// Compares addresses, not ids: a new touch may reuse the id of a finished one, and must not make
// the old record look live.
bool TouchHandler::IsLive(const GameTouch* touch) const {
    return std::any_of(_touches.begin(), _touches.end(), [&](const TouchPtr& t) { return t.get() == touch; });
}

void TouchHandler::Remove(const GameTouch* touch) {
    // A record already taken out (its owner cancelled it from inside its own
    // end callback) is simply not there any more.
    auto it = std::find_if(_touches.begin(), _touches.end(), [&](const TouchPtr& t) { return t.get() == touch; });
    if (it != _touches.end()) _touches.erase(it);
}

// Resolved afresh on every event, so an owner that has been destroyed or has lost its touchable
// simply receives nothing.
GameTouchable* TouchHandler::OwnerTouchable(const GameTouch& touch) {
    GameObject* owner = touch.owner.get();
    return owner ? owner->GetComponent<GameTouchable>() : nullptr;
}

GameObject* TouchHandler::cameraRigObject() const {
    // The rig is held by its interface, so the cast goes across to the component side. A missing
    // rig, or one that is no component, gives null.
    auto* rig = dynamic_cast<const eng::Component*>(gameCamera.get());
    return rig ? rig->gameObject() : nullptr;
}

GameTouchable* TouchHandler::cameraRigTouchable() const {
    GameObject* rig = cameraRigObject();
    return rig ? rig->GetComponent<GameTouchable>() : nullptr;
}

bool TouchHandler::cameraRigAllowsFreeZoom() const {
    const ICameraRig* rig = gameCamera.get();
    return rig && rig->AllowsFreeZoom();
}

eng::Ray TouchHandler::TouchRay(Vector2 screenPosition) const {
    // Without a camera a default ray is returned; both ray casts check _camera beforehand and do
    // not get that far.
    return _camera ? _camera->ScreenPointToRay(Vector3(screenPosition.x, screenPosition.y, 0.0f)) : eng::Ray{};
}

bool TouchHandler::landscape() const { return OrientationOverrideManager::IsLandscape(); }

ICursorListener* TouchHandler::cursor() const { return _cursorListener.get(); }

ENG_REGISTER_TYPE(TouchHandler);
