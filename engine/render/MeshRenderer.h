#pragma once
// Draws the mesh of the MeshFilter on its object, sub-mesh i with material i
// (the last material for sub-meshes beyond the list).
#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"

namespace eng {

class Mesh;
class MeshFilter;

class MeshRenderer : public Renderer {
public:
    // The mesh drawn (from the object's MeshFilter), or null.
    const Mesh* mesh() const;
    Bounds localBounds() const override;

    static void Reflect(TypeBuilder<MeshRenderer>& t);

private:
    // The filter found last: cameras ask for the bounds of every renderer
    // each frame. Still the object's first filter while it lives, as later
    // ones come after it.
    mutable Ref<MeshFilter> _filter;
};

} // namespace eng
