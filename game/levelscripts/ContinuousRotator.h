#pragma once
// Turns its object about its own x axis at a constant rate.
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }

class ContinuousRotator : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<ContinuousRotator>& t);

    float speed = 5.0f; // degrees per second

    void Update() override;
};
