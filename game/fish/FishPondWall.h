#pragma once
// One wall of a fish pond: a rectangle of `size` across its local x and y
// whose forward axis points into the water. Fish within their avoid
// distance in front of it are pushed away along that normal.
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }

class FishPondWall : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<FishPondWall>& t);

    // The points p with dot(normal, p) + distance = 0.
    struct Plane {
        eng::Vector3 normal{0.0f};
        float distance = 0.0f;
        float SignedDistance(eng::Vector3 p) const { return glm::dot(normal, p) + distance; }
    };

    // Width and height of the wall.
    eng::Vector2 size{1.0f, 1.0f};
    // The push fades out just past the wall's ends (it turns a corner that juts into the water).
    bool hasConvexCorners = false;

    const Plane& plane() const { return _plane; }
    void UpdatePlane();

    void Start() override { UpdatePlane(); }

private:
    Plane _plane;
};
