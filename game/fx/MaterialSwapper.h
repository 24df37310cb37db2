#pragma once
// Shows one of two materials on a renderer, on command or flashing between
// them every flashInterval seconds until told to stop.
#include <memory>

#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }

class MaterialSwapper : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<MaterialSwapper>& t);

    eng::Ref<eng::MeshRenderer> meshRenderer;
    std::shared_ptr<eng::Material> originalMaterial; // the renderer's at start when unset
    std::shared_ptr<eng::Material> alternateMaterial;
    float flashInterval = 0.1f;

    // ---- action targets ----
    void SetAlternateMaterial() { Show(alternateMaterial); }
    void SetOriginalMaterial() { Show(originalMaterial); }
    void StartFlashing();
    void StopFlashing() { _flashing = false; }

    bool flashing() const { return _flashing; }

    void Start() override;
    void Update() override;

private:
    void Show(const std::shared_ptr<eng::Material>& material);
    // The other one of the pair: the original after the alternate, else the alternate.
    const std::shared_ptr<eng::Material>& Other(const std::shared_ptr<eng::Material>& shown) const;

    bool _flashing = false;
    float _flashTimer = 0.0f;
    std::shared_ptr<eng::Material> _swapMaterial;
};
