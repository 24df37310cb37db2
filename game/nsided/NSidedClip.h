#pragma once
// Cuts one room to its face of the cube as the camera sees it: six planes
// worked out from the camera's forward each frame and written to the room's
// wall and floor materials ("_Plane0" .. "_Plane5"). A plane that would cut
// from the wrong side is replaced by one that cuts nothing.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"

namespace eng {
template <class T> class TypeBuilder;
class Transform;
}
class MaterialInstantiator;

// The clip geometry of one room.
class NSidedClipPlanes : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<NSidedClipPlanes>& t);

    eng::Ref<eng::Transform> planeL, planeR, planeTL, planeTR, planeBL, planeBR;
    // Its forward and right axes give the top and bottom cuts.
    eng::Ref<eng::Transform> pivot;
};

class NSidedClip : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<NSidedClip>& t);

    // Cuts nothing within the level's extent.
    static constexpr eng::Vector4 kDisabledPlane{-1.0f, 0.0f, 0.0f, -1000.0f};

    void Start() override;
    void LateUpdate() override;

    std::vector<eng::Ref<MaterialInstantiator>> mats;
    std::vector<eng::Ref<MaterialInstantiator>> floorMats;
    eng::Ref<NSidedClipPlanes> clipPlanes;
    eng::Ref<eng::Transform> _planeL, _planeR, _planeTL, _planeTR, _planeBL, _planeBR, _pivot;
    eng::Vector3 _camForward{0.0f};
    eng::Vector3 _crossVec{0.0f};
    eng::Vector4 _p0{0.0f}, _p1{0.0f}, _p2{0.0f}, _p3{0.0f}, _p4{0.0f}, _p5{0.0f};

private:
    // Turns the plane transform's up to the normal and returns the plane
    // through its position.
    eng::Vector4 PlaneOf(eng::Transform* plane, eng::Vector3 normal);
};
