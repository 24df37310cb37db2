#pragma once
// A pond of ambient fish: it gathers its fish and walls once, when it
// starts, and keeps the walls' planes with the pond when it is moved.
// Setting the pond's object inactive freezes its fish.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }

class FishController;
class FishPondWall;

class FishPond : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<FishPond>& t);

    const std::vector<eng::Ref<FishController>>& fish() const { return _fish; }
    const std::vector<eng::Ref<FishPondWall>>& walls() const { return _walls; }

    void Start() override;
    void Update() override;

private:
    std::vector<eng::Ref<FishController>> _fish;
    std::vector<eng::Ref<FishPondWall>> _walls;
    // Where the pond started; a pond away from it re-places its walls every frame.
    eng::Vector3 _cachedPosition{0.0f};
};
