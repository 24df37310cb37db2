#pragma once
// The drag handle of a single totem: it turns the finger into the totem's
// target point in pan space. The target runs one frame's motion ahead of the
// touch, from the offset between the finger and the totem when the drag
// began, so a finger held still leaves the totem where it is. The handle
// glows fully while dragged and by half while hovered.
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/pieces/Dragger.h"

namespace eng { template <class T> class TypeBuilder; }

class TotemPole;

class TotemPoleInput : public Dragger {
public:
    static void Reflect(eng::TypeBuilder<TotemPoleInput>& t);

    TotemPoleInput();

    bool dragActive = false;
    // Screen point of the totem minus the touch position at the start.
    eng::Vector3 touchOffset{0.0f};
    eng::Vector3 lastTouchPos{0.0f};
    eng::Ref<TotemPole> pole;
    bool _hoverActive = false;

    bool showTouchIndicator() const override { return true; }
    void OnTouchEnded(GameTouch& touch) override;
    void OnTouchCancelled(GameTouch& touch) override;
    void OnHover() override { _hoverActive = true; }
    eng::GameObject* targetObject() override;
    void CancelDrag() override;
    void StartDrag(eng::Vector3 position) override;
    void Drag(eng::Vector3 position, eng::Vector3 delta) override;

    void Update() override;

private:
    // The end of a drag: the totem finishes its step and stands.
    void EndDrag();
};
