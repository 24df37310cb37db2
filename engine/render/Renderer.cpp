/*
 * Ties a renderer's lifetime to the render model's list and manages its material slots. _own runs
 * parallel to _materials and marks the slots that already hold a private material; OwnCopy clones
 * an unmarked one on first request, and the setters rewrite the marks. World bounds come from the
 * subclass's localBounds() through TransformBounds.
 */
#include "engine/render/Renderer.h"

#include <cmath>

#include "engine/render/RenderModel.h"
#include "engine/scene/Reflect.h"

namespace eng {

// The derived class is not built yet, so Join may store the pointer but must not call virtual
// methods.
Renderer::Renderer() { RenderModel::Join(this); }

// The derived part is already gone here; Leave needs only _modelSlot.
Renderer::~Renderer() { RenderModel::Leave(this); }

void Renderer::Reflect(TypeBuilder<Renderer>& t) {
    t.Base<Component>()
        .Field("enabled", &Renderer::_enabled)
        .Field("sortingOrder", &Renderer::_sortingOrder)
        .Field("materials", &Renderer::_materials);
}
ENG_REGISTER_TYPE(Renderer);

bool Renderer::isVisible() const {
    return _enabled && !IsDestroyed() && gameObject() && gameObject()->activeInHierarchy();
}

std::shared_ptr<Material> Renderer::sharedMaterial() const { return _materials.empty() ? nullptr : _materials.front(); }

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (_materials.empty()) _materials.resize(1);
    _materials.front() = std::move(m);
    // Only the first slot is replaced; the marks of the others are kept.
    _own.resize(_materials.size(), false);
    _own.front() = false;
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    _materials = std::move(materials);
    _own.assign(_materials.size(), false);
}

std::shared_ptr<Material> Renderer::OwnCopy(std::size_t slot) {
    // Reflect exposes _materials without _own, so the lengths are matched before indexing. The
    // slot itself must exist, which both callers ensure.
    _own.resize(_materials.size(), false);
    auto& m = _materials[slot];
    if (!m || _own[slot]) return m;
    auto copy = std::make_shared<Material>(*m);
    copy->SetName(m->name() + " (Instance)");
    // m refers to the slot itself, so the copy is also what gets drawn from now on.
    m = std::move(copy);
    _own[slot] = true;
    return m;
}

std::shared_ptr<Material> Renderer::material() { return _materials.empty() ? nullptr : OwnCopy(0); }

void Renderer::SetMaterial(std::shared_ptr<Material> m) {
    SetSharedMaterial(std::move(m));
    // The slot exists by now even if the list was empty, and marking it stops material() from
    // cloning it.
    _own.front() = true;
}

std::vector<std::shared_ptr<Material>> Renderer::materials() {
    for (std::size_t i = 0; i < _materials.size(); ++i) OwnCopy(i);
    return _materials;
}

void Renderer::SetMaterials(std::vector<std::shared_ptr<Material>> materials) {
    _materials = std::move(materials);
    _own.assign(_materials.size(), true);
}

Bounds Renderer::bounds() const {
    const Bounds local = localBounds();
    if (!transform()) return local;
    return TransformBounds(transform()->localToWorldMatrix(), local);
}

Bounds TransformBounds(const Matrix4x4& m, const Bounds& local) {
    // Spelled out (each frame asks this of every renderer): the centre sums
    // as MultiplyPoint3x4 does, so the results are the same to the bit.
    const Vector3 c = local.center, e = local.extents;
    Bounds out;
    for (int row = 0; row < 3; ++row) {
        out.center[row] = (m[0][row] * c.x + m[1][row] * c.y) + (m[2][row] * c.z + m[3][row]);
        // Absolute values keep extents positive under rotation: extents (1, 2, 0) turned 90
        // degrees about z become (2, 1, 0).
        out.extents[row] = std::abs(m[0][row]) * e.x + std::abs(m[1][row]) * e.y + std::abs(m[2][row]) * e.z;
    }
    return out;
}

} // namespace eng
