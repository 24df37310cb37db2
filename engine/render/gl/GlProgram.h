#pragma once
// The one shader program every material draws with. Its switches (lit or
// not, texture or not, normals or face normals, clip planes) are uniforms,
// so a frame never changes programs.
//
//   colour  = the shader's colour property (_Color) x vertex colour x texture(_MainTex, uv x scale + offset)
//   lit     : colour.rgb x (ambient + light colour x intensity x max(0, n . -lightDirection))
//             n is the mesh's normal, or the face's own normal when the mesh has none
//   faces   : (face lights) colour.rgb x (light0 n.y^2 + light1 n.x^2 + light2 n.z^2)
//             with n the world normal as for lit, in place of the light
//   glow    : colour.rgb = mix(colour.rgb, _EmissionColor or white, _Blend)
//   planes  : a fragment at world point p is dropped when dot(plane.xyz, p) + plane.w < 0
//   water   : a material with "_Scroll" draws ripples across its texture
//             coordinates (offset included), so a scrolling strip shows moving
//   fog     : below the fog plane (same test) colour.rgb mixes towards the fog
//             colour by depth x density, at most the fog colour's alpha
//   sea     : a vertex rises by bottom + depth x its corner's height, read from
//             its colour (channel r, g, b by the corner that alpha x 10 names),
//             and takes that height as its shade
//   normals : a mesh normal of zero length falls back to the face normal
#include <string>

namespace eng::gl {

struct Program {
    unsigned id = 0;
    // Uniform locations.
    int model = -1, viewProjection = -1, normalMatrix = -1;
    int color = -1, useTexture = -1, mainTex = -1, mainTexST = -1;
    int lit = -1, hasNormals = -1, lightDirection = -1, lightColor = -1, ambient = -1, viewForward = -1;
    int blend = -1, blendColor = -1, planes = -1, planeMask = -1;
    int water = -1, fogOn = -1, fogPlane = -1, fogColor = -1, fogDensity = -1;
    int sea = -1, seaDepth = -1, seaBottom = -1;
    int faceLights = -1, faceLightColors = -1;

    // Compiles and links; false with the compiler's log in *error.
    bool Build(std::string* error);
    void Release();
};

} // namespace eng::gl
