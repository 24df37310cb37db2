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
    NavBrushComponent* brush = destinationBrush.get();
    if (brush) target->transform()->SetPosition(brush->transform()->position());
    target->transform()->SetRotation(transform()->rotation());
    target->Teleport(brush);
}

ENG_REGISTER_TYPE(CrowTeleport);
