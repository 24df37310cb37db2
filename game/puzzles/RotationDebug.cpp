/*
 * Switches objects between two stored local orientations, singly through the instance setters or
 * for all found instances through the static ones.
 */
#include "game/puzzles/RotationDebug.h"

#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

void RotationDebug::Reflect(eng::TypeBuilder<RotationDebug>& t) {
    t.Base<eng::Behaviour>()
        .Field("eulerAnglesInEditor", &RotationDebug::eulerAnglesInEditor)
        .Field("eulerAnglesForGameplay", &RotationDebug::eulerAnglesForGameplay);
}

// The angles are relative to the parent, so the orientation in the world also depends on how the
// parent is turned.
void RotationDebug::SetForEditor() { transform()->SetLocalEulerAngles(eulerAnglesInEditor); }
void RotationDebug::SetForGameplay() { transform()->SetLocalEulerAngles(eulerAnglesForGameplay); }

void RotationDebug::SetAllForEditor() {
    for (RotationDebug* r : eng::FindObjectsOfType<RotationDebug>(true)) r->SetForEditor();
}

void RotationDebug::SetAllForGameplay() {
    for (RotationDebug* r : eng::FindObjectsOfType<RotationDebug>(true)) r->SetForGameplay();
}

ENG_REGISTER_TYPE(RotationDebug);
