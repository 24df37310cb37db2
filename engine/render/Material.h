#pragma once
// A shader with the values it draws with: named floats, ints, colours,
// vectors, matrices and textures, texture tiling (scale) and offset per
// texture name, keywords and the render queue. Reading a value the material
// does not have gives the shader's default, else 0 / clear / zero / identity
// / null. version() rises on every change so the back end can re-upload.
//
// Material files, assets/resources/<name>.mat.json, and materials written
// inline in level data share one record:
//   {"shader": "Standard",              required
//    "name": "Floor",                   optional; a file's material is named after the file
//    "renderQueue": 2450,               optional; else the shader's
//    "color": [r, g, b, a],             "_Color", also "#rrggbb"
//    "floats": {"_Blend": 0.5}, "ints": {...}, "colors": {"_Tint": [...]},
//    "vectors": {"_Dir": [x, y, z, w]},
//    "textureScale": {"_MainTex": [u, v]}, "textureOffset": {"_MainTex": [u, v]},
//    "keywords": ["GLOW_ON"]}
// A field holding a material (std::shared_ptr<Material>) reads either
// {"asset": "Floor"} (the one shared material of that file: changing it
// changes every holder) or such a record (a material of its own).
// The float "_Cull" set to 0 draws a mesh's back faces too.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Shader.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/scene/Resources.h"

namespace eng {

class Texture;

class Material {
public:
    // "Standard" when the shader is null.
    explicit Material(std::shared_ptr<const Shader> shader = nullptr);
    // By shader name; an unknown name logs a warning and uses "Standard".
    explicit Material(std::string_view shaderName);
    // A clone: same shader, values, keywords and queue; not the GPU objects, not the asset identity.
    Material(const Material& o);
    Material& operator=(const Material&) = delete;

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::shared_ptr<const Shader>& shader() const { return _shader; }
    void SetShader(std::shared_ptr<const Shader> shader);

    // Explicit queue, or the shader's.
    int renderQueue() const;
    void SetRenderQueue(int queue);   // -1 goes back to the shader's
    bool isTransparent() const { return renderQueue() > RenderQueue::LastOpaque; }

    void SetFloat(std::string_view name, float v) { _props.SetFloat(name, v), Touch(); }
    void SetInt(std::string_view name, int v) { _props.SetInt(name, v), Touch(); }
    void SetColor(std::string_view name, Color v) { _props.SetColor(name, v), Touch(); }
    void SetVector(std::string_view name, Vector4 v) { _props.SetVector(name, v), Touch(); }
    void SetMatrix(std::string_view name, const Matrix4x4& v) { _props.SetMatrix(name, v), Touch(); }
    void SetTexture(std::string_view name, std::shared_ptr<Texture> v) { _props.SetTexture(name, std::move(v)), Touch(); }

    float GetFloat(std::string_view name) const;
    int GetInt(std::string_view name) const;
    Color GetColor(std::string_view name) const;
    Vector4 GetVector(std::string_view name) const;
    Matrix4x4 GetMatrix(std::string_view name) const;
    std::shared_ptr<Texture> GetTexture(std::string_view name) const;

    // The material or its shader's defaults have a value of that kind and name.
    bool HasFloat(std::string_view name) const;
    bool HasInt(std::string_view name) const;
    bool HasColor(std::string_view name) const;
    bool HasVector(std::string_view name) const;
    bool HasMatrix(std::string_view name) const;
    bool HasTexture(std::string_view name) const;
    bool HasProperty(std::string_view name) const;

    // "_Color" and "_MainTex".
    Color color() const { return GetColor("_Color"); }
    void SetColor(Color c) { SetColor("_Color", c); }
    std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }

    // Tiling and offset of a texture; (1, 1) and (0, 0) unless set.
    void SetTextureScale(std::string_view name, Vector2 scale);
    void SetTextureOffset(std::string_view name, Vector2 offset);
    Vector2 GetTextureScale(std::string_view name) const;
    Vector2 GetTextureOffset(std::string_view name) const;
    Vector2 mainTextureScale() const { return GetTextureScale("_MainTex"); }
    Vector2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
    void SetMainTextureScale(Vector2 s) { SetTextureScale("_MainTex", s); }
    void SetMainTextureOffset(Vector2 o) { SetTextureOffset("_MainTex", o); }
    // (scale x, scale y, offset x, offset y) of a texture, as shaders take it.
    Vector4 GetTextureScaleOffset(std::string_view name) const;

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const { return _keywords.count(keyword) != 0; }
    const std::set<std::string, std::less<>>& keywords() const { return _keywords; }

    // Takes every value and keyword of another material (the shader stays).
    void CopyPropertiesFromMaterial(const Material& other);

    // The material's own values (shader defaults not included).
    const MaterialPropertyBlock& properties() const { return _props; }
    const std::map<std::string, Vector4, std::less<>>& textureScaleOffsets() const { return _scaleOffset; }

    unsigned version() const { return _version; }
    mutable std::shared_ptr<void> gpuData;

    // Reads a material record (see above); throws LoadError.
    static std::shared_ptr<Material> FromJson(const Json& j, const std::string& defaultName);
    Json ToJson() const;
    // The resource name of a material loaded from a file; "" for any other (clones too).
    const std::string& assetName() const { return _assetName; }

private:
    friend struct ResourceTraits<Material>;
    void Touch() { ++_version; }

    std::string _name;
    std::shared_ptr<const Shader> _shader;
    int _renderQueue = -1;
    MaterialPropertyBlock _props;
    std::map<std::string, Vector4, std::less<>> _scaleOffset;
    std::set<std::string, std::less<>> _keywords;
    std::string _assetName;
    unsigned _version = 0;
};

template <>
struct ResourceTraits<Material> {
    static std::shared_ptr<Material> Load(const std::filesystem::path& file, const std::string& name);
    static constexpr bool fromTemplates = false;
};

// The shared material of a file by name (every holder shares it), or null (logged).
std::shared_ptr<Material> LoadSharedMaterial(std::string_view name);

template <>
struct FieldCodec<std::shared_ptr<Material>> {
    static void Read(const Json& j, std::shared_ptr<Material>& v, LoadContext& ctx);
    static Json Write(const std::shared_ptr<Material>& v, SaveContext& ctx);
};

} // namespace eng
