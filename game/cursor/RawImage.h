#pragma once
// An image on a screen canvas that shows a texture as it is, tinted, through
// an optional material of its own.
#include <memory>

#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }

class RawImage : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<RawImage>& t);

    std::shared_ptr<eng::Texture> texture;
    eng::Color color = eng::Color::White();
    std::shared_ptr<eng::Material> material;
};
