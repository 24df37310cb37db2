/*
 * Expands each particle into six vertices around the position the renderer's world mapping gives
 * it, with the same two viewer axes for the whole batch; a renderer without a system gives no
 * triangles.
 */
#include "engine/render/gl/ParticleGeometry.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"

namespace eng {

DrawTriangles ParticleGeometry::Build(const ParticleSystemRenderer& renderer, Vector3 viewerRight, Vector3 viewerUp) {
    DrawTriangles out;
    const ParticleSystem* system = renderer.system();
    if (!system) return out;
    // With right +x and up +y this is -z, back towards a viewer looking along +z.
    const Vector3 normal = math::Normalized(math::Cross(viewerUp, viewerRight));
    const ParticleSystemRenderer::ToWorld toWorld = renderer.WorldMapping(*system);
    out.reserve(system->particles().size() * 6);
    for (const Particle& p : system->particles()) {
        const Vector3 c = toWorld(p);
        // The axes must have unit length for the side to equal the size: size 2 reaches 1 each way
        // from the centre.
        const Vector3 r = viewerRight * (p.size * 0.5f), u = viewerUp * (p.size * 0.5f);
        auto v = [&](Vector3 at, float s, float t) {
            DrawVertex d;
            d.position = at;
            d.normal = normal;
            d.uv = Vector2(s, t);
            d.color = p.color;
            return d;
        };
        const DrawVertex bl = v(c - r - u, 0, 0), tl = v(c - r + u, 0, 1), tr = v(c + r + u, 1, 1), br = v(c + r - u, 1, 0);
        out.insert(out.end(), {bl, tl, tr, bl, tr, br});
    }
    return out;
}

} // namespace eng
