#pragma once
// What the descent's sea height map is made from: the island, the material
// and camera that draw its heights, and the water mesh that reads them.
// Level data only; nothing runs.
#include <memory>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace eng { class Camera; class GameObject; class Material; template <class T> class TypeBuilder; }
class GenerateWaterMesh;

class DescentHeightMapBuilder : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<DescentHeightMapBuilder>& t);

    eng::Ref<eng::GameObject> island;
    std::shared_ptr<eng::Material> heightMapMaterial;
    eng::Ref<eng::Camera> heightMapCamera;
    eng::Ref<GenerateWaterMesh> waterMeshGenerator;
};
