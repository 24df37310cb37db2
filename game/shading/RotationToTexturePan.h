#pragma once
// Pans a texture with a rotating piece: after every frame's updates the
// renderer's own copy of its material has the "_MainTex" offset
// (angle / factor, 0), so one texture width passes per `factor` degrees.
#include <memory>

#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }
class Rotatable;

class RotationToTexturePan : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<RotationToTexturePan>& t);

    eng::Ref<Rotatable> rotator;
    float factor = 90.0f; // degrees per texture width
    eng::Ref<eng::Renderer> rend;

    const std::shared_ptr<eng::Material>& instancedMat() const { return _instancedMat; }

    void Start() override;
    void LateUpdate() override;

private:
    std::shared_ptr<eng::Material> _instancedMat;
};
