#pragma once
// The mesh a MeshRenderer on the same object draws.
//
// sharedMesh() is what is drawn. mesh() gives this filter a private copy of
// the shared mesh the first time it is asked for (or an empty mesh when
// there is none) and the same one afterwards; SetMesh installs a mesh as the
// filter's own without copying (for meshes built in code).
//
// Level data: {"type": "MeshFilter", "mesh": "Cube"}: a primitive name
// (Cube, Quad, Plane, Sphere, Cylinder) or the name of a mesh resource
// (assets/resources/<name>.mesh.json).
#include <memory>

#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace eng {

template <class T> class TypeBuilder;

class MeshFilter : public Component {
public:
    const std::shared_ptr<const Mesh>& sharedMesh() const { return _shared; }
    void SetSharedMesh(std::shared_ptr<const Mesh> mesh);

    Mesh* mesh();
    void SetMesh(std::shared_ptr<Mesh> mesh);

    static void Reflect(TypeBuilder<MeshFilter>& t);

private:
    std::shared_ptr<const Mesh> _shared;
    std::shared_ptr<Mesh> _own; // when set, _shared is the same mesh
};

} // namespace eng
