/*
 * Switches a renderer between two materials, either directly through the action targets or on a
 * timer. StartFlashing picks the first material to show and arms the timer, and Update then shows
 * it and lines up the other. Stopping leaves whichever material is showing in place.
 */
#include "game/fx/MaterialSwapper.h"

#include "engine/scene/Reflect.h"
#include "engine/time/Time.h"

void MaterialSwapper::Reflect(eng::TypeBuilder<MaterialSwapper>& t) {
    t.Base<eng::Behaviour>()
        .Field("meshRenderer", &MaterialSwapper::meshRenderer)
        .Field("originalMaterial", &MaterialSwapper::originalMaterial)
        .Field("alternateMaterial", &MaterialSwapper::alternateMaterial)
        .Field("flashInterval", &MaterialSwapper::flashInterval)
        .Target("SetAlternateMaterial", &MaterialSwapper::SetAlternateMaterial)
        .Target("SetOriginalMaterial", &MaterialSwapper::SetOriginalMaterial)
        .Target("StartFlashing", &MaterialSwapper::StartFlashing)
        .Target("StopFlashing", &MaterialSwapper::StopFlashing);
}

void MaterialSwapper::Show(const std::shared_ptr<eng::Material>& material) {
    if (meshRenderer) meshRenderer->SetSharedMaterial(material);
}

const std::shared_ptr<eng::Material>& MaterialSwapper::Other(const std::shared_ptr<eng::Material>& shown) const {
    // Whatever is not the original, null included, leads to the original.
    return shown == originalMaterial ? alternateMaterial : originalMaterial;
}

void MaterialSwapper::Start() {
    if (!originalMaterial && meshRenderer) originalMaterial = meshRenderer->sharedMaterial();
}

void MaterialSwapper::StartFlashing() {
    _flashing = true;
    // The first swap waits a full interval instead of coming at once.
    _flashTimer = flashInterval;
    // A renderer showing neither material flashes to the original first.
    _swapMaterial = meshRenderer ? Other(meshRenderer->sharedMaterial()) : originalMaterial;
}

void MaterialSwapper::Update() {
    if (!_flashing) return;
    // With an interval of 0.1 and frames of 0.04 the timer goes 0.06, 0.02, -0.02, and the swap
    // comes on the fourth update.
    if (_flashTimer <= 0.0f) {
        Show(_swapMaterial);
        _swapMaterial = Other(_swapMaterial);
        _flashTimer = flashInterval;
    } else {
        _flashTimer -= eng::Time::deltaTime();
    }
}

ENG_REGISTER_TYPE(MaterialSwapper);
