/*
 * Stores a material's own values over the defaults of its shader and moves them to and from JSON.
 * Reads look in the material first, then in the shader, then take a fixed fallback; setting a
 * value changes the material alone and raises its version. Loading runs through one record reader,
 * whether the record comes from a file or stands inline in a field. The field codec keeps the two
 * apart: a file's material is read and written by name, any other as a full record.
 */
#include "engine/render/Material.h"

#include "engine/core/Log.h"
#include "engine/store/Files.h"
#include "engine/render/ResourceNames.h"

namespace eng {

namespace {

// Null when no shader of that name is found, which is why _shader is tested before each use.
std::shared_ptr<const Shader> StandardShader() { return Shader::Find("Standard"); }

Vector2 ReadVector2(const Json& j) {
    auto n = codec::Numbers(j, 2, 2);
    return {n[0], n[1]};
}

const Json& RecordOf(const Json& j, const char* key) {
    const Json& r = j[key];
    if (!r.is_object()) codec::Fail(std::string("a record of named values for \"") + key + "\"", r);
    return r;
}

} // namespace

Material::Material(std::shared_ptr<const Shader> shader) : _shader(shader ? std::move(shader) : StandardShader()) {
    if (_shader) _name = _shader->name;
}

Material::Material(std::string_view shaderName) : Material(Shader::Find(shaderName)) {}

// _assetName stays empty, so a clone is saved as a full record instead of a reference to the file.
// The version restarts at 0 and gpuData stays null, so the clone shares no GPU state.
Material::Material(const Material& o)
    : _name(o._name), _shader(o._shader), _renderQueue(o._renderQueue), _props(o._props), _scaleOffset(o._scaleOffset),
      _keywords(o._keywords) {}

// Name and values stay as they were; values the material lacks now come from the new shader's
// defaults.
void Material::SetShader(std::shared_ptr<const Shader> shader) {
    _shader = shader ? std::move(shader) : StandardShader();
    Touch();
}

int Material::renderQueue() const {
    if (_renderQueue >= 0) return _renderQueue;
    return _shader ? _shader->renderQueue : RenderQueue::Geometry;
}

void Material::SetRenderQueue(int queue) {
    // Every negative queue is stored as -1, the one mark for following the shader; 0 is an
    // explicit queue.
    _renderQueue = queue < 0 ? -1 : queue;
    Touch();
}

// Makes the Get and Has pair for one kind of value. Find gives a pointer, so a stored 0 is told
// apart from a missing value: with _Blend set to 0 and a shader default of 0.5, GetFloat returns
// 0.
#define ENG_MATERIAL_GET(Kind, Type, Fallback)                                            \
    Type Material::Get##Kind(std::string_view name) const {                              \
        if (auto p = _props.Find##Kind(name)) return *p;                                 \
        if (_shader)                                                                     \
            if (auto p = _shader->defaults.Find##Kind(name)) return *p;                  \
        return Fallback;                                                                 \
    }                                                                                    \
    bool Material::Has##Kind(std::string_view name) const {                              \
        return _props.Find##Kind(name) || (_shader && _shader->defaults.Find##Kind(name)); \
    }

ENG_MATERIAL_GET(Float, float, 0.0f)
ENG_MATERIAL_GET(Int, int, 0)
ENG_MATERIAL_GET(Color, Color, Color::Clear())
ENG_MATERIAL_GET(Vector, Vector4, Vector4(0.0f))
ENG_MATERIAL_GET(Matrix, Matrix4x4, Matrix4x4(1.0f))
ENG_MATERIAL_GET(Texture, std::shared_ptr<Texture>, nullptr)
#undef ENG_MATERIAL_GET

bool Material::HasProperty(std::string_view name) const {
    return _props.Has(name) || (_shader && _shader->defaults.Has(name));
}

Vector4 Material::GetTextureScaleOffset(std::string_view name) const {
    auto it = _scaleOffset.find(name);
    return it == _scaleOffset.end() ? Vector4(1, 1, 0, 0) : it->second;
}

void Material::SetTextureScale(std::string_view name, Vector2 scale) {
    // Starts from the current four numbers so the offset survives: scale (2, 2) on a texture with
    // offset (0.5, 0) stores (2, 2, 0.5, 0).
    Vector4 so = GetTextureScaleOffset(name);
    so.x = scale.x;
    so.y = scale.y;
    _scaleOffset.insert_or_assign(std::string(name), so);
    Touch();
}

void Material::SetTextureOffset(std::string_view name, Vector2 offset) {
    Vector4 so = GetTextureScaleOffset(name);
    so.z = offset.x;
    so.w = offset.y;
    _scaleOffset.insert_or_assign(std::string(name), so);
    Touch();
}

Vector2 Material::GetTextureScale(std::string_view name) const {
    Vector4 so = GetTextureScaleOffset(name);
    return {so.x, so.y};
}

Vector2 Material::GetTextureOffset(std::string_view name) const {
    Vector4 so = GetTextureScaleOffset(name);
    return {so.z, so.w};
}

void Material::EnableKeyword(std::string_view keyword) {
    _keywords.emplace(keyword);
    Touch();
}

void Material::DisableKeyword(std::string_view keyword) {
    if (auto it = _keywords.find(keyword); it != _keywords.end()) _keywords.erase(it);
    Touch();
}

void Material::CopyPropertiesFromMaterial(const Material& other) {
    // Copying onto itself changes nothing, so the version stays.
    if (&other == this) return;
    _props = other._props;
    _scaleOffset = other._scaleOffset;
    _keywords = other._keywords;
    Touch();
}

std::shared_ptr<Material> Material::FromJson(const Json& j, const std::string& defaultName) {
    if (!j.is_object()) codec::Fail("a material record", j);
    static const std::set<std::string, std::less<>> kKeys = {"shader", "name",    "renderQueue",  "color",
                                                            "floats", "ints",    "colors",       "vectors",
                                                            "textureScale", "textureOffset", "keywords"};
    // Unknown keys are errors, so a misspelt key fails the load instead of being ignored.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!kKeys.count(it.key())) throw LoadError("unknown material key \"" + it.key() + "\"");
    if (!j.contains("shader") || !j["shader"].is_string()) throw LoadError("a material needs a \"shader\" name");
    const std::string shaderName = j["shader"].get<std::string>();
    auto shader = Shader::Find(shaderName);
    if (!shader) throw LoadError("unknown shader \"" + shaderName + "\"");
    auto m = std::make_shared<Material>(shader);
    NoRefsContext ctx;
    // The record's own "name" wins, then defaultName, then the shader's name.
    m->_name = defaultName.empty() ? shader->name : defaultName;
    if (j.contains("name")) FieldCodec<std::string>::Read(j["name"], m->_name, ctx);
    if (j.contains("renderQueue")) {
        int q = -1;
        FieldCodec<int>::Read(j["renderQueue"], q, ctx);
        m->SetRenderQueue(q);
    }
    // Read before "colors", so a "_Color" entry there overrides this one.
    if (j.contains("color")) {
        Color c;
        FieldCodec<Color>::Read(j["color"], c, ctx);
        m->SetColor(c);
    }
    if (j.contains("floats"))
        for (auto& [k, v] : RecordOf(j, "floats").items()) m->SetFloat(k, codec::Number(v));
    if (j.contains("ints"))
        for (auto& [k, v] : RecordOf(j, "ints").items()) {
            int i = 0;
            FieldCodec<int>::Read(v, i, ctx);
            m->SetInt(k, i);
        }
    if (j.contains("colors"))
        for (auto& [k, v] : RecordOf(j, "colors").items()) {
            Color c;
            FieldCodec<Color>::Read(v, c, ctx);
            m->SetColor(k, c);
        }
    if (j.contains("vectors"))
        for (auto& [k, v] : RecordOf(j, "vectors").items()) {
            auto n = codec::Numbers(v, 2, 4);
            // Two or three numbers are padded with zeros: [1, 2] becomes (1, 2, 0, 0).
            n.resize(4, 0.0f);
            m->SetVector(k, Vector4(n[0], n[1], n[2], n[3]));
        }
    if (j.contains("textureScale"))
        for (auto& [k, v] : RecordOf(j, "textureScale").items()) m->SetTextureScale(k, ReadVector2(v));
    if (j.contains("textureOffset"))
        for (auto& [k, v] : RecordOf(j, "textureOffset").items()) m->SetTextureOffset(k, ReadVector2(v));
    if (j.contains("keywords")) {
        if (!j["keywords"].is_array()) codec::Fail("a list of keywords", j["keywords"]);
        for (auto& k : j["keywords"]) {
            if (!k.is_string()) codec::Fail("a keyword", k);
            m->EnableKeyword(k.get<std::string>());
        }
    }
    return m;
}

// Matrices and textures have no key in the record, here or in FromJson(), so they are left out.
Json Material::ToJson() const {
    Json out = Json::object();
    out["shader"] = _shader ? _shader->name : "Standard";
    out["name"] = _name;
    // Left out when inherited, so the material keeps following its shader's queue after a reload.
    if (_renderQueue >= 0) out["renderQueue"] = _renderQueue;
    auto numbers = [](std::initializer_list<float> v) { return codec::Numbers(v); };
    if (!_props.floats().empty()) {
        Json r = Json::object();
        for (auto& [k, v] : _props.floats()) r[k] = v;
        out["floats"] = r;
    }
    if (!_props.ints().empty()) {
        Json r = Json::object();
        for (auto& [k, v] : _props.ints()) r[k] = v;
        out["ints"] = r;
    }
    // The main colour is written here as "_Color", not under the "color" shorthand.
    if (!_props.colors().empty()) {
        Json r = Json::object();
        for (auto& [k, c] : _props.colors()) r[k] = numbers({c.r, c.g, c.b, c.a});
        out["colors"] = r;
    }
    if (!_props.vectors().empty()) {
        Json r = Json::object();
        for (auto& [k, v] : _props.vectors()) r[k] = numbers({v.x, v.y, v.z, v.w});
        out["vectors"] = r;
    }
    if (!_scaleOffset.empty()) {
        Json s = Json::object(), o = Json::object();
        // Scale and offset are stored together, so both are written even if only one was set:
        // offset (0.5, 0) alone also writes scale [1, 1], which reads back the same.
        for (auto& [k, v] : _scaleOffset) {
            s[k] = numbers({v.x, v.y});
            o[k] = numbers({v.z, v.w});
        }
        out["textureScale"] = s;
        out["textureOffset"] = o;
    }
    if (!_keywords.empty()) out["keywords"] = std::vector<std::string>(_keywords.begin(), _keywords.end());
    return out;
}

std::shared_ptr<Material> ResourceTraits<Material>::Load(const std::filesystem::path& file, const std::string& name) {
    auto text = Files::ReadAll(file);
    // A file that cannot be read gives null without a message here; a bad record is logged and
    // gives null too.
    if (!text) return nullptr;
    try {
        // A file's material is named after the file's own name, without folders.
        const auto slash = name.find_last_of('/');
        auto m = Material::FromJson(Json::parse(*text), slash == std::string::npos ? name : name.substr(slash + 1));
        // The full name with folders, since a saved reference is looked up by it: "props/Floor"
        // stays whole here, while the material's default name is "Floor".
        m->_assetName = name;
        return m;
    } catch (const std::exception& e) {
        Log::Error("Material " + file.string() + ": " + e.what());
        return nullptr;
    }
}

std::shared_ptr<Material> LoadSharedMaterial(std::string_view name) {
    // Materials are shared and changeable by every holder by design; the
    // resource cache keeps the one instance of each file.
    return std::const_pointer_cast<Material>(Resources::Load<Material>(CanonicalResourceName(name)));
}

void FieldCodec<std::shared_ptr<Material>>::Read(const Json& j, std::shared_ptr<Material>& v, LoadContext&) {
    if (j.is_null()) {
        v = nullptr;
        return;
    }
    if (j.is_object() && j.contains("asset")) {
        // A reference may carry no other key, so overrides placed beside "asset" fail instead of
        // being dropped.
        if (j.size() != 1 || !j["asset"].is_string()) codec::Fail("a material {\"asset\": name}", j);
        const std::string name = j["asset"].get<std::string>();
        v = LoadSharedMaterial(name);
        // v is already null at this point, so a failed read does not leave the former material in
        // place.
        if (!v) throw LoadError("unknown material \"" + name + "\"");
        return;
    }
    v = Material::FromJson(j, "");
}

Json FieldCodec<std::shared_ptr<Material>>::Write(const std::shared_ptr<Material>& v, SaveContext&) {
    if (!v) return nullptr;
    // A file's material is saved by name alone; values changed on it at run time are not in the
    // output.
    if (!v->assetName().empty()) {
        Json out = Json::object();
        out["asset"] = v->assetName();
        return out;
    }
    return v->ToJson();
}

} // namespace eng
