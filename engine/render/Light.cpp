/*
 * Lists each light with the render model from construction to destruction and binds its values to
 * the names used in level data.
 */
#include "engine/render/Light.h"

#include "engine/render/RenderModel.h"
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

Light::Light() { RenderModel::Join(this); }

Light::~Light() { RenderModel::Leave(this); }

// A light without a transform shines along the world's forward axis.
Vector3 Light::direction() const { return transform() ? transform()->forward() : math::Forward(); }

} // namespace eng
