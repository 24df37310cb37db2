#pragma once
// A shader as the model knows it: a name the back end maps to its program,
// the render queue its materials default to, whether it is lit and
// transparent, and default property values. Shader::Find gives the one
// shared descriptor of a name.
//
// Built in: "Standard" (lit), "Unlit/Color", "Unlit/Texture",
// "Unlit/VertexColor" (opaque, queue 2000), and "Sprites/Default",
// "UI/Default", "Text" (transparent, queue 3000). Every one defaults
// "_Color" to white; "Standard" also has "_Glossiness" 0.5 and "_Metallic" 0.
// "UI/Default" and "Text" are two-sided. "Standard/PointPlanes" is "Standard"
// with its clip planes given through a point (see planesThroughPoint).
// "Unlit/Sky" draws in "_Colour" and "Unlit/Tint" in "_TintColor" (see
// colorProperty); "Standard/FaceLights" tones each face by the way it faces
// (see faceLights).
//
// The global shader values (SetGlobal..., the global keywords) are seen by
// every material; a material's own value of a name wins.
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/MaterialPropertyBlock.h"

namespace eng {

namespace RenderQueue {
inline constexpr int Background = 1000;
inline constexpr int Geometry = 2000;
inline constexpr int AlphaTest = 2450;
inline constexpr int Transparent = 3000;
inline constexpr int Overlay = 4000;
// Queues above this draw as transparent: back to front, after the opaque ones.
inline constexpr int LastOpaque = 2500;
} // namespace RenderQueue

class Shader {
public:
    std::string name;
    int renderQueue = RenderQueue::Geometry;
    bool transparent = false;
    bool lit = false;
    // Meshes drawn with it show both faces (the UI's quads face either way).
    bool twoSided = false;
    // Clip planes read as (n, w) with w = dot(n, p0) for a point p0 on the
    // plane: fragments with dot(n, p) < w are dropped. Otherwise they are
    // (n, d) and fragments with dot(n, p) + d < 0 are dropped.
    bool planesThroughPoint = false;
    // The colour property a material is drawn in.
    std::string colorProperty = "_Color";
    // In place of the scene's light, a face takes the light colours
    // "_LightColour0" (facing up or down), "_LightColour1" (along x) and
    // "_LightColour2" (along z), mixed by the squares of its normal.
    bool faceLights = false;
    // Values a material reads when it has none of its own.
    MaterialPropertyBlock defaults;

    // The descriptor of this name, or null (logged as a warning) for an unknown name.
    static std::shared_ptr<const Shader> Find(std::string_view name);
    // Adds or replaces a descriptor (the back end and the game may add their own shaders).
    static std::shared_ptr<const Shader> Register(Shader shader);
    static std::vector<std::string> Names();

    // Global values.
    static void SetGlobalFloat(std::string_view name, float v);
    static void SetGlobalInt(std::string_view name, int v);
    static void SetGlobalColor(std::string_view name, Color v);
    static void SetGlobalVector(std::string_view name, Vector4 v);
    static void SetGlobalMatrix(std::string_view name, const Matrix4x4& v);
    static void SetGlobalTexture(std::string_view name, std::shared_ptr<Texture> v);
    // 0 / clear / zero / identity / null when unset.
    static float GetGlobalFloat(std::string_view name);
    static int GetGlobalInt(std::string_view name);
    static Color GetGlobalColor(std::string_view name);
    static Vector4 GetGlobalVector(std::string_view name);
    static Matrix4x4 GetGlobalMatrix(std::string_view name);
    static std::shared_ptr<Texture> GetGlobalTexture(std::string_view name);
    static const MaterialPropertyBlock& globals();

    static void EnableKeyword(std::string_view keyword);
    static void DisableKeyword(std::string_view keyword);
    static bool IsKeywordEnabled(std::string_view keyword);
    static const std::set<std::string, std::less<>>& globalKeywords();

    // Rises on every change of a global value or keyword.
    static unsigned globalVersion();

    // Only the built-in shaders; no global values or keywords.
    static void Reset();
};

} // namespace eng
