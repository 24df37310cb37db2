/*
 * Builds the one OpenGL program from the two sources below and records its uniform locations.
 * Build compiles both stages through Compile, links them, looks the uniforms up by name and ties
 * the texture sampler to unit 0; a failed stage leaves id at 0. A context has to be current, and
 * its generation begun, because Release consults LiveGeneration before it deletes anything.
 */
#include "engine/render/gl/GlProgram.h"

#include <epoxy/gl.h>

#include "engine/render/gl/GlResources.h"

namespace eng::gl {

namespace {

// Attribute locations 0 to 3 must match those BuffersFor sets up. For the sea, adding 0.5 rounds
// alpha x 10 instead of cutting it off: alpha 0.1 gives corner 1, so green is the height. With
// green 0.5, bottom -2 and depth 4 the vertex rises by 0 and its shade is 0.55 + 0.225 = 0.775,
// fully opaque.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform bool uSea;
uniform float uSeaDepth;
uniform float uSeaBottom;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec3 position = aPosition;
    vColor = aColor;
    if (uSea) {
        int corner = int(aColor.a * 10.0 + 0.5) % 3;
        float h = corner == 0 ? aColor.r : (corner == 1 ? aColor.g : aColor.b);
        position.y += uSeaBottom + uSeaDepth * h;
        vColor = vec4(vec3(0.55 + 0.45 * h), 1.0);
    }
    vec4 world = uModel * vec4(position, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    gl_Position = uViewProjection * world;
}
)";

// Order matters: light first, then glow, then fog, so fog also covers glowing parts. uLit wins
// over uFaceLights. A derived face normal is flipped to face against uViewForward. Squared parts
// of a unit normal add up to 1, so (0.6, 0.8, 0) takes 0.64 of light 0 and 0.36 of light 1. Fog 2
// deep at density 0.25 with alpha 0.8 mixes in 0.5 x 0.8 = 0.4. Bit i of uPlaneMask turns on plane
// i: mask 5 tests planes 0 and 2.
const char* kFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform vec4 uColor;
uniform bool uUseTexture;
uniform sampler2D uMainTex;
uniform vec4 uMainTexST;
uniform bool uLit;
uniform bool uHasNormals;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uViewForward;
uniform float uBlend;
uniform vec3 uBlendColor;
uniform vec4 uPlanes[7];
uniform int uPlaneMask;
uniform bool uWater;
uniform bool uFogOn;
uniform vec4 uFogPlane;
uniform vec4 uFogColor;
uniform float uFogDensity;
uniform bool uFaceLights;
uniform vec3 uFaceLightColors[3];
out vec4 fragColor;
vec3 Normal() {
    if (uHasNormals && dot(vNormal, vNormal) > 1e-10) return normalize(vNormal);
    vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
    return dot(n, uViewForward) > 0.0 ? -n : n;
}
void main() {
    for (int i = 0; i < 7; ++i)
        if ((uPlaneMask & (1 << i)) != 0 && dot(uPlanes[i].xyz, vWorld) + uPlanes[i].w < 0.0) discard;
    vec4 c = uColor * vColor;
    vec2 tc = vUv * uMainTexST.xy + uMainTexST.zw;
    if (uUseTexture) c *= texture(uMainTex, tc);
    if (uWater) c.rgb *= 0.8 + 0.3 * (0.5 + 0.5 * sin(6.2831853 * (3.0 * tc.y + tc.x)));
    if (uLit) {
        float diffuse = max(dot(Normal(), -uLightDirection), 0.0);
        c.rgb *= uAmbient + uLightColor * diffuse;
    } else if (uFaceLights) {
        vec3 w = Normal();
        w *= w;
        c.rgb *= uFaceLightColors[0] * w.y + uFaceLightColors[1] * w.x + uFaceLightColors[2] * w.z;
    }
    c.rgb = mix(c.rgb, uBlendColor, clamp(uBlend, 0.0, 1.0));
    if (uFogOn) {
        float below = -(dot(uFogPlane.xyz, vWorld) + uFogPlane.w);
        if (below > 0.0) c.rgb = mix(c.rgb, uFogColor.rgb, clamp(below * uFogDensity, 0.0, 1.0) * uFogColor.a);
    }
    fragColor = c;
}
)";

// Returns 0 on failure, with the shader object already deleted, so the caller has nothing to free
// for that stage.
GLuint Compile(GLenum kind, const char* source, std::string* error) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {0};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        if (error) *error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

} // namespace

// Releasing first means a rebuild does not leak the old program and an early return leaves id at
// 0. The location fields are not reset on failure, so go by the result or id.
bool Program::Build(std::string* error) {
    Release();
    GLuint vs = Compile(GL_VERTEX_SHADER, kVertex, error);
    if (!vs) return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, kFragment, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    id = glCreateProgram();
    glAttachShader(id, vs);
    glAttachShader(id, fs);
    glLinkProgram(id);
    // Attached shaders are only marked for deletion here; GL frees them when the program itself is
    // deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {0};
        glGetProgramInfoLog(id, sizeof log, nullptr, log);
        if (error) *error = std::string("program: ") + log;
        Release();
        return false;
    }
    // A uniform the linker removed gives -1, and GL silently ignores a set to location -1.
    auto at = [&](const char* name) { return glGetUniformLocation(id, name); };
    model = at("uModel");
    viewProjection = at("uViewProjection");
    normalMatrix = at("uNormalMatrix");
    color = at("uColor");
    useTexture = at("uUseTexture");
    mainTex = at("uMainTex");
    mainTexST = at("uMainTexST");
    lit = at("uLit");
    hasNormals = at("uHasNormals");
    lightDirection = at("uLightDirection");
    lightColor = at("uLightColor");
    ambient = at("uAmbient");
    viewForward = at("uViewForward");
    blend = at("uBlend");
    blendColor = at("uBlendColor");
    planes = at("uPlanes");
    planeMask = at("uPlaneMask");
    water = at("uWater");
    fogOn = at("uFogOn");
    fogPlane = at("uFogPlane");
    fogColor = at("uFogColor");
    fogDensity = at("uFogDensity");
    sea = at("uSea");
    seaDepth = at("uSeaDepth");
    seaBottom = at("uSeaBottom");
    faceLights = at("uFaceLights");
    faceLightColors = at("uFaceLightColors");
    // glUniform writes to the program in use, so this must come before the sampler is set. The
    // program stays in use on return.
    glUseProgram(id);
    glUniform1i(mainTex, 0);
    return true;
}

void Program::Release() {
    if (id && LiveGeneration() != 0) glDeleteProgram(id);
    id = 0;
}

} // namespace eng::gl
