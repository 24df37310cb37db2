#pragma once
// Turns its object by speed degrees every physics step and blanks it for the
// first few degrees of every eighth of a turn, so the figures seem to move.
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace eng { class MeshRenderer; template <class T> class TypeBuilder; }

class Zoetrope : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<Zoetrope>& t);
    static constexpr float kFrameAngle = 45.0f;
    static constexpr float kBlankAngle = 5.0f;

    float angle = 0.0f;
    float speed = 5.0f; // degrees per physics step
    eng::Ref<eng::MeshRenderer> mr;

    void FixedUpdate() override;
};
