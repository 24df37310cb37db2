#include "game/totem/TotemTeleport.h"

#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/core/D.h"
#include "game/nav/NavManager.h"
#include "game/totem/TotemPole.h"

void TotemTeleport::Reflect(eng::TypeBuilder<TotemTeleport>& t) {
    t.Base<eng::Behaviour>()
        .Field("destinationBrush", &TotemTeleport::destinationBrush)
        .Field("targetTotem", &TotemTeleport::targetTotem)
        .Target("Teleport", &TotemTeleport::Teleport);
}

void TotemTeleport::Start() {
    if (!targetTotem) targetTotem = eng::FindObjectOfType<TotemPole>();
    if (!targetTotem) D::Error("TotemTeleport: No totem Found in scene.");
}

void TotemTeleport::Teleport() {
    TotemPole* totem = targetTotem.get();
    if (!totem) return;
    NavManager* nav = BaseLocomotion::SceneNavManager();
    if (nav) nav->NotifyReconfigurationBegan(totem->gameObject());
    totem->Teleport(destinationBrush.get(), transform()->rotation());
    if (nav) nav->NotifyReconfigurationEnded();
}

ENG_REGISTER_TYPE(TotemTeleport);
