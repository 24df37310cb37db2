/*
 * Keeps one process-wide table of shader descriptors by name, together with the global property
 * values and keywords. The table is filled with the built-in shaders on first use; Find hands out
 * shared read-only descriptors from it and Register adds to it. Setting a global value or
 * switching a keyword also raises a version counter, so a caller can compare globalVersion() with
 * the number it last saw instead of comparing values. Registering a shader does not move that
 * counter.
 */
#include "engine/render/Shader.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/core/Reset.h"

namespace eng {

namespace {

struct ShaderState {
    // std::less<> lets Find look up a string_view without first building a std::string.
    std::map<std::string, std::shared_ptr<const Shader>, std::less<>> shaders;
    MaterialPropertyBlock globals;
    std::set<std::string, std::less<>> keywords;
    unsigned version = 0;
};

Shader Builtin(const char* name, bool transparent, bool lit, bool twoSided = false, bool planesThroughPoint = false) {
    Shader s;
    s.name = name;
    s.transparent = transparent;
    s.lit = lit;
    s.twoSided = twoSided;
    s.planesThroughPoint = planesThroughPoint;
    // Transparent shaders go to queue 3000, above LastOpaque (2500), and opaque ones to 2000, so
    // the queue and the flag agree.
    s.renderQueue = transparent ? RenderQueue::Transparent : RenderQueue::Geometry;
    s.defaults.SetColor("_Color", Color::White());
    if (lit) {
        s.defaults.SetFloat("_Glossiness", 0.5f);
        s.defaults.SetFloat("_Metallic", 0.0f);
    }
    return s;
}

// An unlit shader drawn in the colour property colour, white by default.
Shader Coloured(const char* name, const char* colour) {
    Shader s = Builtin(name, false, false);
    s.colorProperty = colour;
    s.defaults.SetColor(colour, Color::White());
    return s;
}

// The three lights default to white, so a material that sets none of them has full light on each
// axis.
Shader FaceLights() {
    Shader s = Builtin("Standard/FaceLights", false, false);
    s.faceLights = true;
    for (const char* light : {"_LightColour0", "_LightColour1", "_LightColour2"}) s.defaults.SetColor(light, Color::White());
    return s;
}

void AddBuiltins(ShaderState& st) {
    for (Shader s : {Builtin("Standard", false, true), Builtin("Unlit/Color", false, false),
                     Builtin("Unlit/Texture", false, false), Builtin("Unlit/VertexColor", false, false),
                     Builtin("Sprites/Default", true, false),
                     // The UI's quads and glyphs face whichever way their corners run.
                     Builtin("UI/Default", true, false, true), Builtin("Text", true, false, true),
                     // Clip planes given through a point keep the side their normal faces.
                     Builtin("Standard/PointPlanes", false, true, false, true),
                     Coloured("Unlit/Sky", "_Colour"), Coloured("Unlit/Tint", "_TintColor"), FaceLights()}) {
        // The name is copied out first because the move on the next line empties s.
        std::string name = s.name;
        st.shaders[name] = std::make_shared<const Shader>(std::move(s));
    }
}

// The initialiser passes its own object to AddBuiltins; a call to State() from in there would
// re-enter the initialisation of s, which is undefined behaviour.
ShaderState& State() {
    static ShaderState s = [] {
        ShaderState first;
        AddBuiltins(first);
        return first;
    }();
    return s;
}

const ResetRegistration s_reset(100, [] { Shader::Reset(); });

void Changed() { ++State().version; }

} // namespace

std::shared_ptr<const Shader> Shader::Find(std::string_view name) {
    auto& m = State().shaders;
    auto it = m.find(name);
    if (it != m.end()) return it->second;
    Log::Warning("Shader not found: \"" + std::string(name) + "\"");
    return nullptr;
}

// Replacing a name affects later Find calls only: whoever already holds the old descriptor keeps
// it alive and goes on using it.
std::shared_ptr<const Shader> Shader::Register(Shader shader) {
    std::string name = shader.name;
    auto s = std::make_shared<const Shader>(std::move(shader));
    State().shaders[name] = s;
    return s;
}

std::vector<std::string> Shader::Names() {
    std::vector<std::string> out;
    for (auto& [n, s] : State().shaders) out.push_back(n);
    return out;
}

void Shader::SetGlobalFloat(std::string_view name, float v) { State().globals.SetFloat(name, v), Changed(); }
void Shader::SetGlobalInt(std::string_view name, int v) { State().globals.SetInt(name, v), Changed(); }
void Shader::SetGlobalColor(std::string_view name, Color v) { State().globals.SetColor(name, v), Changed(); }
void Shader::SetGlobalVector(std::string_view name, Vector4 v) { State().globals.SetVector(name, v), Changed(); }
void Shader::SetGlobalMatrix(std::string_view name, const Matrix4x4& v) { State().globals.SetMatrix(name, v), Changed(); }
void Shader::SetGlobalTexture(std::string_view name, std::shared_ptr<Texture> v) {
    State().globals.SetTexture(name, std::move(v));
    Changed();
}

// The getters test the pointer from the block, not the value, so a global set to 0 and an unset
// one both read as 0 here; globals() can tell them apart.
float Shader::GetGlobalFloat(std::string_view name) {
    auto p = State().globals.FindFloat(name);
    return p ? *p : 0.0f;
}
int Shader::GetGlobalInt(std::string_view name) {
    auto p = State().globals.FindInt(name);
    return p ? *p : 0;
}
Color Shader::GetGlobalColor(std::string_view name) {
    auto p = State().globals.FindColor(name);
    return p ? *p : Color::Clear();
}
Vector4 Shader::GetGlobalVector(std::string_view name) {
    auto p = State().globals.FindVector(name);
    return p ? *p : Vector4(0.0f);
}
Matrix4x4 Shader::GetGlobalMatrix(std::string_view name) {
    auto p = State().globals.FindMatrix(name);
    return p ? *p : Matrix4x4(1.0f);
}
std::shared_ptr<Texture> Shader::GetGlobalTexture(std::string_view name) {
    auto p = State().globals.FindTexture(name);
    return p ? *p : nullptr;
}
const MaterialPropertyBlock& Shader::globals() { return State().globals; }

// The version rises even when the keyword was already on, so a repeated call costs users of
// globalVersion() a refresh but never hides a change.
void Shader::EnableKeyword(std::string_view keyword) {
    State().keywords.emplace(keyword);
    Changed();
}
void Shader::DisableKeyword(std::string_view keyword) {
    auto& k = State().keywords;
    // Erases through the iterator, as the look-up by string_view needs no temporary string.
    if (auto it = k.find(keyword); it != k.end()) k.erase(it);
    Changed();
}
bool Shader::IsKeywordEnabled(std::string_view keyword) { return State().keywords.count(keyword) != 0; }
const std::set<std::string, std::less<>>& Shader::globalKeywords() { return State().keywords; }

unsigned Shader::globalVersion() { return State().version; }

void Shader::Reset() {
    ShaderState& s = State();
    // The version is carried over the reset and raised, e.g. from 7 to 8. Starting again at 0
    // could later repeat a number that a reader had cached and make stale values look current.
    const unsigned version = s.version + 1;
    s = ShaderState{};
    AddBuiltins(s);
    s.version = version;
}

} // namespace eng
