#pragma once
// One ambient fish: it keeps circling, turns away from its pond's walls and
// from the fish ahead of it, and stays at its own height. Each fish's speed
// is spread by a factor in [0.9, 1.1] from the seeded random source.
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }

class FishPond;
class FishPondWall;

class FishController : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<FishController>& t);

    // Swimming direction: unit length with y = 0 after the first update.
    eng::Vector3 _heading{1.0f, 0.0f, 0.0f};
    // World units per second.
    float _speed = 1.0f;
    // Degrees per second by which the circling turns the heading.
    float _circlingRate = 10.0f;
    bool circleClockwise = true;
    float wallAvoidDist = 2.0f;
    float fishAvoidDist = 0.5f;
    float circleWeighting = 0.5f;
    float avoidWallWeighting = 0.01f;
    float avoidFishWeighting = 0.03f;
    eng::Ref<FishPond> _pond;
    // Where the fish was after its last move.
    eng::Vector3 _lastPos{0.0f};

    // The heading turned by this frame's circling.
    eng::Vector3 CircleTerm(float dt) const;
    // The push of one wall on this fish along its forward ray (may turn its circling to follow the wall).
    eng::Vector3 WallPush(const FishPondWall& wall);
    // The sum of the pushes of the pond's walls.
    eng::Vector3 WallTerm();
    // Away from the points half a unit ahead of the fish in front of this one.
    eng::Vector3 FishTerm() const;

    void Start() override;
    void Update() override;
};
