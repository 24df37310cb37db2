#include "engine/render/Light.h"

#include "engine/scene/Reflect.h"

namespace eng {

ENG_REGISTER_ENUM(LightType, {{"Directional", LightType::Directional}, {"Point", LightType::Point}});

void Light::Reflect(TypeBuilder<Light>& t) {
    t.Base<Behaviour>()
        .Field("lightType", &Light::type)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range);
}
ENG_REGISTER_TYPE(Light);

Vector3 Light::direction() const { return transform() ? transform()->forward() : math::Forward(); }

} // namespace eng
