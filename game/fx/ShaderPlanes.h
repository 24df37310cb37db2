#pragma once
// Small writers of shader planes and matrices, each run after the frame's
// updates unless said otherwise. A plane is (n.x, n.y, n.z, d) in world space.
//   ClipOrigin: the plane through this object, facing its forward, into a
//     named property of one material.
//   ClipPlaneFollow: keeps the normal of the instantiator copy's plane and
//     moves its d to the height of an object (local or world y).
//   FogPlaneFollow: the same on "_Plane" with d = -(world y of the object).
//   ShaderValueIncrement: at start and every frame, "_Plane" of its materials
//     faces down this object's up vector through this object.
//   ShaderRotationMatrixSetter: at start, "_NewRotation" is a transform's
//     world-to-local matrix.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Transform.h"

namespace eng { template <class T> class TypeBuilder; }
class MaterialInstantiator;

class ClipOrigin : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<ClipOrigin>& t);

    std::shared_ptr<eng::Material> clipMaterial;
    std::string clipPlanePropertyName;

    void LateUpdate() override;
};

class ClipPlaneFollow : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<ClipPlaneFollow>& t);

    eng::Ref<MaterialInstantiator> materialInstantiator;
    eng::Ref<eng::Transform> followThis;
    std::string planeParameterName; // "_Plane" when empty at start
    bool useLocalY = false;
    eng::Vector4 plane{0.0f};       // the last one written

    void Start() override;
    void LateUpdate() override;
};

class FogPlaneFollow : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<FogPlaneFollow>& t);

    eng::Ref<MaterialInstantiator> materialInstantiator;
    eng::Ref<eng::Transform> followThis;
    eng::Vector4 plane{0.0f};       // the last one written

    void LateUpdate() override;
};

class ShaderValueIncrement : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<ShaderValueIncrement>& t);

    std::vector<std::shared_ptr<eng::Material>> materials;

    void Start() override { Apply(); }
    void Update() override { Apply(); }

private:
    void Apply();
};

class ShaderRotationMatrixSetter : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<ShaderRotationMatrixSetter>& t);

    eng::Ref<eng::Transform> targetTransform;
    std::shared_ptr<eng::Material> material;            // optional
    eng::Ref<MaterialInstantiator> materialInstantiator; // optional

    void Start() override;
};
