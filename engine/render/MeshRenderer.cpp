/*
 * Finds the mesh through the object's MeshFilter and gives its bounds as the local box, or a
 * default Bounds when there is no filter or mesh.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/MeshFilter.h"
#include "engine/scene/Reflect.h"

namespace eng {

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& t) { t.Base<Renderer>(); }
ENG_REGISTER_TYPE(MeshRenderer);

const Mesh* MeshRenderer::mesh() const {
    MeshFilter* filter = _filter.get();
    // A miss stores null, so each later call searches again and finds a filter added since.
    if (!filter) {
        filter = GetComponent<MeshFilter>();
        _filter = filter;
    }
    return filter ? filter->sharedMesh().get() : nullptr;
}

Bounds MeshRenderer::localBounds() const {
    const Mesh* m = mesh();
    return m ? m->bounds() : Bounds();
}

} // namespace eng
