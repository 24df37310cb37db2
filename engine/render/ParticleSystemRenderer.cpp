/*
 * Builds the world box straight from the particle list and derives the local box from it, the
 * reverse of Renderer, whose world box comes from the local one. WorldMapping reads the transform
 * once, and bounds() applies the result to each particle.
 */
#include "engine/render/ParticleSystemRenderer.h"

#include <cmath>

#include "engine/anim/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"

namespace eng {

void ParticleSystemRenderer::Reflect(TypeBuilder<ParticleSystemRenderer>& t) { t.Base<Renderer>(); }
ENG_REGISTER_TYPE(ParticleSystemRenderer);

ParticleSystem* ParticleSystemRenderer::system() const {
    return gameObject() ? gameObject()->GetComponent<ParticleSystem>() : nullptr;
}

ParticleSystemRenderer::ToWorld ParticleSystemRenderer::WorldMapping(const ParticleSystem& s) const {
    // The default ToWorld has local false, so world-space positions pass through unchanged.
    if (s.main.simulationSpace == ParticleSimulationSpace::World) return {};
    const Transform* t = transform();
    return {true, t->position(), t->rotation()};
}

Vector3 ParticleSystemRenderer::ToWorld::operator()(const Particle& p) const {
    return local ? origin + math::Rotate(rotation, p.position) : p.position;
}

Bounds ParticleSystemRenderer::bounds() const {
    Bounds b(transform()->position(), Vector3(0.0f));
    const ParticleSystem* s = system();
    if (!s || s->particles().empty()) return b;
    const ToWorld toWorld = WorldMapping(*s);
    bool first = true;
    for (const Particle& p : s->particles()) {
        // Half the diagonal covers the square however it turns to the camera.
        const Vector3 reach(std::fabs(p.size) * 0.70710678f);
        // Size 2 reaches about 1.414 along each axis; fabs keeps the minimum below the maximum for
        // a negative size.
        const Vector3 c = toWorld(p);
        Bounds one;
        one.SetMinMax(c - reach, c + reach);
        // The first box replaces the starting point, so the object's own position does not stretch
        // the box when world-space particles are far away.
        if (first) b = one;
        else b.Encapsulate(one);
        first = false;
    }
    return b;
}

// Renderer::bounds() calls localBounds(), so this needs the bounds() override above: without it
// the two would call each other without end.
Bounds ParticleSystemRenderer::localBounds() const { return TransformBounds(transform()->worldToLocalMatrix(), bounds()); }

} // namespace eng
