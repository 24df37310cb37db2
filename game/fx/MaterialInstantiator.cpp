/*
 * Makes one private copy of a material and substitutes it for the shared one throughout a
 * hierarchy. Awake creates the copy first, hands it to the panner, then replaces references in
 * renderers and pressure-switch plates. ConstellationLine takes the same copy through
 * instantiatedMaterial, so its lines change together with those pieces.
 */
#include "game/fx/MaterialInstantiator.h"

#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "game/fx/PressureSwitchMatSwap.h"
#include "game/fx/TexturePanner.h"

void MaterialInstantiator::Reflect(eng::TypeBuilder<MaterialInstantiator>& t) {
    t.Base<eng::Behaviour>()
        .Field("materialToSearchFor", &MaterialInstantiator::materialToSearchFor)
        .Field("parentToSearch", &MaterialInstantiator::parentToSearch)
        .Field("texturePanner", &MaterialInstantiator::texturePanner)
        .Field("debugMe", &MaterialInstantiator::debugMe);
}

void MaterialInstantiator::Awake() {
    // A repeated call must not make a second copy: the renderers already hold the first and would
    // no longer match the shared material.
    if (!materialToSearchFor || _instantiatedMaterial) return;
    const std::shared_ptr<eng::Material>& shared = materialToSearchFor;

    _instantiatedMaterial = std::make_shared<eng::Material>(*shared);
    _instantiatedMaterial->SetName(shared->name() + kCopySuffix);
    if (TexturePanner* panner = texturePanner.get()) panner->SetPanMat(_instantiatedMaterial);

    eng::Transform* root = parentToSearch ? parentToSearch.get() : transform();
    eng::GameObject* rootObject = root->gameObject();

    // The first slot is the renderer's shared material, so one pass over the
    // array covers both.
    for (eng::Renderer* renderer : rootObject->GetComponentsInChildren<eng::Renderer>()) {
        std::vector<std::shared_ptr<eng::Material>> slots = renderer->sharedMaterials();
        bool changed = false;
        // Matching is by object, not by content: an equal but separate material stays. Slots {A,
        // shared, shared} become {A, copy, copy}.
        for (auto& slot : slots)
            if (slot == shared) slot = _instantiatedMaterial, changed = true;
        // The edits were made on a local list, so they take effect only when written back.
        if (changed) renderer->SetSharedMaterials(std::move(slots));
    }

    for (PressureSwitchMatSwap* plate : rootObject->GetComponentsInChildren<PressureSwitchMatSwap>()) {
        // A plate puts its own materials on its renderer, so replacing the renderer's slots alone
        // would not last. The alternate is replaced too, for a later swap.
        if (plate->originalMat == shared) plate->originalMat = _instantiatedMaterial;
        if (plate->alternateMat == shared) plate->alternateMat = _instantiatedMaterial;
        // A plate that has already started shows currentMat every frame; left
        // alone it would put the shared material back on the renderer.
        if (plate->currentMat == shared) plate->currentMat = _instantiatedMaterial;
    }
}

ENG_REGISTER_TYPE(MaterialInstantiator);
