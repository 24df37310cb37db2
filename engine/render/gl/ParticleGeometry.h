#pragma once
// Turns a particle system renderer's living particles into squares facing
// the viewer: each one centred on its particle, spanning the viewer's right
// and up by the particle's size, coloured by the particle, texture
// coordinates 0..1 across it.
#include "engine/render/gl/DrawVertex.h"

namespace eng {

class ParticleSystemRenderer;

class ParticleGeometry {
public:
    // World-space triangles, two a particle, in the system's particle order.
    static DrawTriangles Build(const ParticleSystemRenderer& renderer, Vector3 viewerRight, Vector3 viewerUp);
};

} // namespace eng
