#include "game/ai/CrowTeleport.h"

#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "game/ai/AIController.h"
#include "game/nav/NavBrushComponent.h"

void CrowTeleport::Reflect(eng::TypeBuilder<CrowTeleport>& t) {
    t.Base<eng::Behaviour>()
        .Field("destinationBrush", &CrowTeleport::destinationBrush)
        .Field("crow", &CrowTeleport::crow)
        .Target("Teleport", &CrowTeleport::Teleport);
}

void CrowTeleport::Teleport() {
    AIController* target = crow.get();
    if (!target) return;
    // Turned first: the crow's own teleport places it on the brush facing its new forward.
    target->transform()->SetRotation(transform()->rotation());
    target->Teleport(destinationBrush.get());
}

ENG_REGISTER_TYPE(CrowTeleport);
