#pragma once
// An editor tool for lightmap baking: moves the listed objects far apart on
// a grid and puts them back where they were.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; class GameObject; }

class LightMapOffset : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<LightMapOffset>& t);

    struct RecordedPosition {
        eng::Vector3 worldPos{0.0f};
        eng::Vector3 localPos{0.0f};
    };
    // Width of the grid's rows, and where it starts on x.
    static constexpr float kRowWidth = 800.0f;
    static constexpr float kStartX = 1000.0f;

    float spacing = 100.0f;
    std::vector<eng::Ref<eng::GameObject>> objects;
    std::vector<RecordedPosition> positions;
    bool moveButtonPressed = false;

    // Object i (from 1) goes to x = (spacing i mod 800) + 1000, y = 0, z = whole (spacing i / 800) x spacing.
    void MoveObjects();
    void ResetObjects();
    static eng::Vector3 SpreadPosition(int i, float spacing);
};
