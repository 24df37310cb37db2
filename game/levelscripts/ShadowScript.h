#pragma once
// Keeps its object on the ground plane straight under its parent.
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }

class ShadowScript : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<ShadowScript>& t);
    void LateUpdate() override;
};
