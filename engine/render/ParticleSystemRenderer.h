#pragma once
// Draws the living particles of the particle system on its object: each one
// a square facing the camera, as wide as the particle's size and tinted by
// its colour (without a material it draws with "Sprites/Default", so a
// material's "_MainTex" gives the particles their shape). Level data: the
// renderer's own fields only.
#include <vector>

#include "engine/render/Renderer.h"

namespace eng {

class ParticleSystem;
struct Particle;

class ParticleSystemRenderer : public Renderer {
public:
    // The system on the same object, or null.
    ParticleSystem* system() const;

    // Takes particle centres to world space: local simulation positions
    // follow the object's position and rotation (the system has scaled them
    // already). Read once for a pass over every particle.
    struct ToWorld {
        bool local = false;
        Vector3 origin{0.0f};
        Quaternion rotation = math::Identity();
        Vector3 operator()(const Particle& p) const;
    };
    ToWorld WorldMapping(const ParticleSystem& s) const;

    // Around every living particle's square, whichever way it faces; a point
    // at the object without particles.
    Bounds bounds() const override;
    Bounds localBounds() const override;

    static void Reflect(TypeBuilder<ParticleSystemRenderer>& t);
};

} // namespace eng
