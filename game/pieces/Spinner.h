#pragma once
// A touchable that spins when tapped: each touch adds an impulse to its speed
// (degrees a frame), the speed decays back to an idle minimum, the target
// turns about its local vertical by the speed every frame, and the colour of
// the spinner's own material copy blends from colorA to colorB with it.
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/touch/GameTouchable.h"

namespace eng {
template <class T> class TypeBuilder;
class Material;
class MeshRenderer;
class Transform;
}

class Spinner : public GameTouchable {
public:
    static void Reflect(eng::TypeBuilder<Spinner>& t);

    void OnTouchBegan(GameTouch& touch) override;
    void Start() override;
    void Update() override;

    std::vector<eng::Ref<eng::MeshRenderer>> renderers;
    std::shared_ptr<eng::Material> mat;
    float speed = 0.0f;
    float interp = 0.0f;
    float minSpeed = 2.0f;
    float maxSpeed = 12.0f;
    float decay = 5.0f;
    float impulse = 5.0f;
    eng::Ref<eng::Transform> target;
    eng::Color colorA{0, 0, 0, 1};
    eng::Color colorB{1, 1, 1, 1};
};

// A marker scenes place on objects; no fields, no behaviour.
class NSidedRotator : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<NSidedRotator>& t);
};
