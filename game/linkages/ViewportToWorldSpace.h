#pragma once
// At start, moves its object to a fixed viewport x and/or y at the depth it has.
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }

class ViewportToWorldSpace : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<ViewportToWorldSpace>& t);
    void Start() override { UpdatePosition(); }
    void UpdatePosition();

    bool matchX = false;
    float xPos = 0.0f;
    bool matchY = false;
    float yPos = 0.0f;
};
