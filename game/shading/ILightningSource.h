#pragma once
// A level's lightning, as the lighting blend adds it: a material whose light
// colours flash. The level script that owns the lightning implements it.
#include <memory>

namespace eng { class Material; }

class ILightningSource {
public:
    virtual ~ILightningSource() = default;
    virtual std::shared_ptr<eng::Material> lightningMaterial() const = 0;
};
