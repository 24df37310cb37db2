/*
 * Lets the stairs piece be dragged only while both other draggers rest at their minimum, checking
 * again every frame.
 */
#include "game/finale/FinaleDraggersLogic.h"

#include "engine/scene/Reflect.h"
#include "game/core/D.h"
#include "game/pieces/AxisDragger.h"
#include "game/pieces/Draggable.h"

void FinaleDraggersLogic::Reflect(eng::TypeBuilder<FinaleDraggersLogic>& t) {
    t.Base<eng::Behaviour>()
        .Field("draggerA", &FinaleDraggersLogic::draggerA)
        .Field("draggerB", &FinaleDraggersLogic::draggerB)
        .Field("stairsDragger", &FinaleDraggersLogic::stairsDragger);
}

namespace {
bool RestsAtMinimum(const AxisDragger* dragger) {
    // A dragger still held or snapping does not count even at its minimum. A null one never rests,
    // so a missing draggerA or draggerB keeps the stairs locked.
    return dragger && !dragger->dragging() && !dragger->snapping() && dragger->AtMinimum();
}
} // namespace

void FinaleDraggersLogic::Update() {
    Draggable* stairs = stairsDragger ? stairsDragger->targetDraggable() : nullptr;
    if (!stairs) {
        if (!_reportedMissing)
            D::Error("FinaleDraggersLogic", objectName(), "has no stairs dragger with a piece to gate", gameObject());
        _reportedMissing = true;
        return;
    }
    const bool open = RestsAtMinimum(draggerA.get()) && RestsAtMinimum(draggerB.get());
    // Drag is switched only when it differs from the wanted state, which avoids repeated calls but
    // also overrides a change made elsewhere at the next Update.
    if (open && !stairs->dragEnabled) stairs->EnableDrag();
    else if (!open && stairs->dragEnabled) stairs->DisableDrag();
}

ENG_REGISTER_TYPE(FinaleDraggersLogic);
