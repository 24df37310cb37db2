#pragma once
// A walker's drop shadow: a strip of 7 rows of 2 vertices on a child of the
// walker that lies under it, points along its travel, bends over the height
// changes of stairs between the brush it leaves and the one it enters, and
// fades per row where the surface turns edge-on to the camera. The walker
// supplies the up direction, root position and intensity.
#include <array>
#include <optional>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"

namespace eng {
template <class T> class TypeBuilder;
class Mesh;
class MeshFilter;
}

class BaseLocomotion;
class NavBrushComponent;

class DropShadow : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<DropShadow>& t);

    static constexpr int maxStairs = 7;
    static constexpr int maxVerts = 14;
    static constexpr float cameraOffset = 0.1f;

    eng::Ref<eng::MeshFilter> mesh;
    float halfShadowSize = 0.5f;

    void Start() override;
    // Follows the walker now.
    void PosParentUpdate();
    // The surface height under the step at t (0.25 the from brush's centre,
    // 0.5 the edge, 0.75 the to brush's centre), relative to the walker's up.
    float getRelHightAtNodePos(const NavBrushComponent* from, const NavBrushComponent* to, float t) const;
    // The source brush's boundary joined to the target, or none.
    static std::optional<eng::Vector3> findConnectionBoundaryPos(const NavBrushComponent* source,
                                                                 const NavBrushComponent* target);
    // The fade of a row whose world normal has this dot product with the camera's forward.
    static float RowAlpha(float intensity, float normalDotForward);

    // The mesh as built (a strip along local z, heights in local y).
    static std::shared_ptr<eng::Mesh> BuildMesh(float halfSize);
    const std::array<eng::Vector3, maxVerts>& verts() const { return _verts; }
    const std::array<eng::Color, maxVerts>& colors() const { return _color; }

private:
    eng::Mesh* OwnMesh();

    std::array<eng::Vector3, maxVerts> _verts{};
    std::array<eng::Vector3, maxVerts> _normals{};
    std::array<eng::Color, maxVerts> _color{};
    bool _isInitialised = false;
    eng::Ref<BaseLocomotion> _character;
};
