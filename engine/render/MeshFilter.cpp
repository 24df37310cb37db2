/*
 * Keeps a filter's two mesh pointers in step, so that changes through mesh() reach the filter's
 * own mesh and not one shared with others.
 */
#include "engine/render/MeshFilter.h"

#include "engine/scene/Reflect.h"

namespace eng {

void MeshFilter::Reflect(TypeBuilder<MeshFilter>& t) { t.Base<Component>().Field("mesh", &MeshFilter::_shared); }
ENG_REGISTER_TYPE(MeshFilter);

void MeshFilter::SetSharedMesh(std::shared_ptr<const Mesh> mesh) {
    _own.reset();
    _shared = std::move(mesh);
}

Mesh* MeshFilter::mesh() {
    // Reading level data fills _shared through the reflected field without touching _own, so a
    // stale _own must be detected here.
    if (!_own || _own != _shared) {
        _own = _shared ? std::make_shared<Mesh>(*_shared) : std::make_shared<Mesh>();
        _shared = _own;
    }
    return _own.get();
}

void MeshFilter::SetMesh(std::shared_ptr<Mesh> mesh) {
    _own = std::move(mesh);
    _shared = _own;
}

} // namespace eng
