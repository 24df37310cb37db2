/*
 * Moves a chosen totem to a chosen brush when the Teleport action fires. Start settles which totem
 * is meant, and Teleport hands it the brush together with this object's own rotation.
 */
#include "game/totem/TotemTeleport.h"

#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/core/D.h"
#include "game/nav/NavBrushComponent.h"
#include "game/totem/TotemPole.h"

void TotemTeleport::Reflect(eng::TypeBuilder<TotemTeleport>& t) {
    t.Base<eng::Behaviour>()
        .Field("destinationBrush", &TotemTeleport::destinationBrush)
        .Field("targetTotem", &TotemTeleport::targetTotem)
        .Target("Teleport", &TotemTeleport::Teleport);
}

void TotemTeleport::Start() {
    // A totem assigned in the scene wins; the search only fills an empty reference.
    if (!targetTotem) targetTotem = eng::FindObjectOfType<TotemPole>();
    if (!targetTotem) D::Error("TotemTeleport: No totem Found in scene.");
}

// When Start found no totem, or it is gone by now, the action does nothing.
void TotemTeleport::Teleport() {
    // The totem's own teleport brackets the move with the rescan it needs.
    if (TotemPole* totem = targetTotem.get()) totem->Teleport(destinationBrush.get(), transform()->rotation());
}

ENG_REGISTER_TYPE(TotemTeleport);
