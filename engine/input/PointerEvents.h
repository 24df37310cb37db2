#pragma once
// Pointer events of the UI toolkit: the pointer's record, the handler kinds
// an object's components implement, the ray cast of UI elements under a
// point (through the raycasters the UI installs) and the delivery of an event
// to the first handler of its kind on an object or up its parents.
#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace eng {

class EventSystem;
class GameObject;

struct RaycastResult {
    Ref<GameObject> gameObject;
    float distance = 0.0f;  // nearest first
};

struct PointerEventData {
    explicit PointerEventData(EventSystem* system) : eventSystem(system) {}
    EventSystem* eventSystem = nullptr;
    enum class InputButton { Left, Right, Middle } button = InputButton::Left;
    Vector2 position{0.0f};
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    Ref<GameObject> pointerPress;
};

struct IPointerDownHandler { virtual ~IPointerDownHandler() = default; virtual void OnPointerDown(PointerEventData& e) = 0; };
struct IPointerUpHandler { virtual ~IPointerUpHandler() = default; virtual void OnPointerUp(PointerEventData& e) = 0; };
struct IPointerClickHandler { virtual ~IPointerClickHandler() = default; virtual void OnPointerClick(PointerEventData& e) = 0; };
struct IBeginDragHandler { virtual ~IBeginDragHandler() = default; virtual void OnBeginDrag(PointerEventData& e) = 0; };
struct IDragHandler { virtual ~IDragHandler() = default; virtual void OnDrag(PointerEventData& e) = 0; };
struct IEndDragHandler { virtual ~IEndDragHandler() = default; virtual void OnEndDrag(PointerEventData& e) = 0; };

class PointerEvents {
public:
    using Raycaster = std::function<void(const PointerEventData&, std::vector<RaycastResult>&)>;
    // Adds a source of UI hits; the returned id removes it.
    static int AddRaycaster(Raycaster raycaster);
    static void RemoveRaycaster(int id);
    // Every UI element under the record's position, nearest first.
    static void RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results);

    // The first object from go up its parents with a handler of kind H; null when none.
    template <class H> static GameObject* GetEventHandler(GameObject* go);
    // Delivers the event to the first handler of kind H on go or up its parents; false when none.
    template <class H> static bool Execute(GameObject* go, PointerEventData& data, void (H::*fn)(PointerEventData&));

    static void Reset();

private:
    static GameObject* ParentOf(GameObject* go);
    template <class H> static H* HandlerOn(GameObject* go);
};

} // namespace eng

#include "engine/scene/GameObject.h"

namespace eng {

template <class H>
H* PointerEvents::HandlerOn(GameObject* go) {
    for (const auto& c : go->components()) {
        if (auto* h = dynamic_cast<H*>(c.get())) return h;
    }
    return nullptr;
}

template <class H>
GameObject* PointerEvents::GetEventHandler(GameObject* go) {
    for (; go; go = ParentOf(go)) {
        if (HandlerOn<H>(go)) return go;
    }
    return nullptr;
}

template <class H>
bool PointerEvents::Execute(GameObject* go, PointerEventData& data, void (H::*fn)(PointerEventData&)) {
    GameObject* target = GetEventHandler<H>(go);
    if (!target) return false;
    (HandlerOn<H>(target)->*fn)(data);
    return true;
}

} // namespace eng
