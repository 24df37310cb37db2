#pragma once
// A light for lit shaders: directional (along the object's forward) or point
// (at the object's position, fading out at range).
// Level data: lightType (Directional, Point; "type" names the component), color,
// intensity, range.
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"

namespace eng {

template <class T> class TypeBuilder;

enum class LightType { Directional, Point };

class Light : public Behaviour {
public:
    // Every light joins the render model's list while it lives.
    Light();
    ~Light() override;

    LightType type = LightType::Directional;
    Color color = Color::White();
    float intensity = 1.0f;
    float range = 10.0f;

    // Direction the light travels (directional lights).
    Vector3 direction() const;

    static void Reflect(TypeBuilder<Light>& t);

private:
    friend class RenderModel;
    int _modelSlot = -1; // index in the render model's list
};

} // namespace eng
