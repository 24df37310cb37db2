#pragma once
// Base of everything drawn: materials (one a sub-mesh), enabled, sorting
// order and world bounds. The object's layer decides which cameras draw it
// (Camera::cullingMask).
//
// sharedMaterials() is what is drawn. material() gives this renderer a
// private copy of its first shared material the first time it is asked for
// and the same copy afterwards, so the shared one stays untouched;
// SetMaterial installs a material as this renderer's own (no copy).
//
// Level data: {"enabled": true, "sortingOrder": 0, "materials": [{"asset": "Floor"},
// {"shader": "Unlit/Color", "color": [1, 0, 0]}]} (see Material.h for the forms).
#include <memory>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace eng {

template <class T> class TypeBuilder;

class Renderer : public Component {
public:
    ~Renderer() override;

    bool enabled() const { return _enabled; }
    void SetEnabled(bool value) { _enabled = value; }
    // Enabled and on an object that is active in the hierarchy.
    bool isVisible() const;

    int sortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    std::shared_ptr<Material> sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> m);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return _materials; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);

    // This renderer's own copy of the first material (null when it has none).
    std::shared_ptr<Material> material();
    void SetMaterial(std::shared_ptr<Material> m);
    // Own copies of every material.
    std::vector<std::shared_ptr<Material>> materials();
    void SetMaterials(std::vector<std::shared_ptr<Material>> materials);

    // Box around what is drawn, in world space.
    virtual Bounds bounds() const;
    // The same in the object's own space.
    virtual Bounds localBounds() const = 0;
    // A box in world space that surely holds everything drawn: cameras leave
    // out renderers whose box is outside their view. bounds() unless that
    // is an estimate.
    virtual Bounds cullingBounds() const { return bounds(); }

    static void Reflect(TypeBuilder<Renderer>& t);

protected:
    // Every renderer joins the render model's list while it lives.
    Renderer();

private:
    friend class RenderModel;
    std::shared_ptr<Material> OwnCopy(std::size_t slot);

    int _modelSlot = -1; // index in the render model's list

    bool _enabled = true;
    int _sortingOrder = 0;
    std::vector<std::shared_ptr<Material>> _materials;
    std::vector<bool> _own; // slot holds this renderer's own material
};

// The box around a local box once transformed.
Bounds TransformBounds(const Matrix4x4& m, const Bounds& local);

} // namespace eng
