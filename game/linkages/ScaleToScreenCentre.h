#pragma once
// Scales a target between scaleA and scaleB by its screen height's distance
// from the screen's middle, from distanceA to distanceB pixels.
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace eng {
template <class T> class TypeBuilder;
class Transform;
}

class ScaleToScreenCentre : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<ScaleToScreenCentre>& t);
    // 0 at distanceA, 1 at distanceB; equal distances step from 0 to 1 there.
    static float Blend(float distance, float distanceA, float distanceB);
    void Update() override;

    eng::Ref<eng::Transform> target;
    float distanceA = 0.0f, distanceB = 0.0f;
    float scaleA = 1.0f, scaleB = 1.0f;
};
