/*
 * Keeps a plate's renderer on the material held in currentMat and gives a nearby brush a marker to
 * stand on. The swap targets only change currentMat; Update carries the change to the renderer.
 */
#include "game/fx/PressureSwitchMatSwap.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "game/nav/NavBrushComponent.h"

void PressureSwitchMatSwap::Reflect(eng::TypeBuilder<PressureSwitchMatSwap>& t) {
    t.Base<eng::Behaviour>()
        .Field("originalMat", &PressureSwitchMatSwap::originalMat)
        .Field("alternateMat", &PressureSwitchMatSwap::alternateMat)
        .Field("currentMat", &PressureSwitchMatSwap::currentMat)
        .Target("SwapMatToAlternate", &PressureSwitchMatSwap::SwapMatToAlternate)
        .Target("SwapMatToOriginal", &PressureSwitchMatSwap::SwapMatToOriginal);
}

void PressureSwitchMatSwap::Start() {
    // This overrides a currentMat set beforehand, so the plate starts on its original material.
    currentMat = originalMat;
    eng::Transform* parent = transform()->parent();
    // Searching from the parent finds a brush that is a sibling of the plate.
    NavBrushComponent* brush = parent ? parent->gameObject()->GetComponentInChildren<NavBrushComponent>() : nullptr;
    if (!brush) return;
    // The destination marker and the walkers stand on the plate, not at the brush's centre.
    eng::GameObject* marker = eng::GameObject::Create("navIndicatorPos");
    marker->transform()->SetParent(transform(), false);
    marker->transform()->SetLocalRotation(eng::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    // The offset is in the plate's own space, so the marker moves and turns with it.
    marker->transform()->SetLocalPosition({0.0f, 0.0f, 0.13f});
    brush->navIndicatorPosition = marker->transform();
    brush->useNavIndicatorPositionForLocomotion = true;
}

void PressureSwitchMatSwap::Update() {
    if (!currentMat) return;
    auto* renderer = GetComponent<eng::MeshRenderer>();
    // Comparing first avoids setting the material again every frame, yet still restores it if
    // something else replaced it.
    if (renderer && renderer->sharedMaterial() != currentMat) renderer->SetSharedMaterial(currentMat);
}

ENG_REGISTER_TYPE(PressureSwitchMatSwap);
