/*
 * Builds, edits, checks and serialises triangle meshes. Primitives are assembled in a Builder and
 * then handed to a Mesh through the same public setters other callers use; JSON records take that
 * path too, but are checked first so that bad data throws instead of being logged and ignored.
 * Vertices must be set first, because the other lists and the triangle indices are checked against
 * the vertex count. Shared primitives live in a cache keyed by type, and the source name given to
 * them or to a loaded resource is what level data stores.
 */
#include "engine/render/Mesh.h"

#include <array>
#include <cmath>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Reset.h"
#include "engine/render/ResourceNames.h"
#include "engine/store/Files.h"

namespace eng {

// These names are more than labels: they become the mesh name and, for cached primitives, the
// source name that is saved and later parsed back by PrimitiveNamed. Changing one breaks level
// data that uses it.
ENG_REGISTER_ENUM(PrimitiveType, {{"Cube", PrimitiveType::Cube},
                                  {"Quad", PrimitiveType::Quad},
                                  {"Plane", PrimitiveType::Plane},
                                  {"Sphere", PrimitiveType::Sphere},
                                  {"Cylinder", PrimitiveType::Cylinder}});

namespace {

// The map is a function-local static, so it is built on first use and does not depend on the order
// in which static objects are initialised.
std::map<PrimitiveType, std::shared_ptr<Mesh>>& PrimitiveCache() {
    static std::map<PrimitiveType, std::shared_ptr<Mesh>> cache;
    return cache;
}

// Clearing releases just the cache's own references. A primitive still held elsewhere lives on,
// and the next Primitive call builds a new instance, so pointers from before and after differ.
const ResetRegistration s_reset(100, [] { PrimitiveCache().clear(); });

// GetTriangles returns a reference, so its answer for a bad index needs an object that outlives
// the call.
const std::vector<int> kNoTriangles;

// Collects vertices and triangles for the primitives.
struct Builder {
    // The three vertex lists are parallel: Add appends to each of them, so one index names the
    // same vertex in all three.
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<int> tris;

    int Add(Vector3 p, Vector3 normal, Vector2 t) {
        v.push_back(p);
        n.push_back(normal);
        uv.push_back(t);
        return static_cast<int>(v.size()) - 1;
    }
    // Corners as seen from the front: bottom left, bottom right, top left, top right.
    void Quad(int bl, int br, int tl, int tr) {
        // Both triangles share the diagonal from bl to tr and run clockwise. With corners (0,0),
        // (1,0), (0,1), (1,1) the first goes (0,0), (1,1), (1,0) and the second (1,1), (0,0),
        // (0,1).
        tris.insert(tris.end(), {bl, tr, br, tr, bl, tl});
    }
    void Tri(int a, int b, int c) { tris.insert(tris.end(), {a, b, c}); }
};

Builder Cube() {
    Builder b;
    // Each face by its outward normal and the direction that is up on it;
    // right = cross(normal, up) keeps the face clockwise seen from outside.
    const std::array<std::pair<Vector3, Vector3>, 6> faces = {{
        {{0, 0, -1}, {0, 1, 0}},
        {{0, 0, 1}, {0, 1, 0}},
        {{-1, 0, 0}, {0, 1, 0}},
        {{1, 0, 0}, {0, 1, 0}},
        {{0, 1, 0}, {0, 0, 1}},
        {{0, -1, 0}, {0, 0, -1}},
    }};
    for (auto& [normal, up] : faces) {
        // For the first face, normal (0,0,-1) and up (0,1,0) give right (1,0,0), so its bottom
        // left corner lands at (-0.5,-0.5,-0.5).
        const Vector3 right = math::Cross(normal, up);
        const Vector3 c = normal * 0.5f;
        const int bl = b.Add(c - right * 0.5f - up * 0.5f, normal, {0, 0});
        const int br = b.Add(c + right * 0.5f - up * 0.5f, normal, {1, 0});
        const int tl = b.Add(c - right * 0.5f + up * 0.5f, normal, {0, 1});
        const int tr = b.Add(c + right * 0.5f + up * 0.5f, normal, {1, 1});
        b.Quad(bl, br, tl, tr);
    }
    return b;
}

Builder QuadMesh() {
    Builder b;
    const Vector3 n(0, 0, -1);
    const int bl = b.Add({-0.5f, -0.5f, 0}, n, {0, 0});
    const int br = b.Add({0.5f, -0.5f, 0}, n, {1, 0});
    const int tl = b.Add({-0.5f, 0.5f, 0}, n, {0, 1});
    const int tr = b.Add({0.5f, 0.5f, 0}, n, {1, 1});
    b.Quad(bl, br, tl, tr);
    return b;
}

Builder Plane() {
    Builder b;
    constexpr int cells = 10;
    const Vector3 n(0, 1, 0);
    // Rows follow z and columns follow x, so vertex (i, j) gets index j * 11 + i. The loops run to
    // cells inclusive because ten cells need eleven lines of vertices.
    for (int j = 0; j <= cells; ++j)
        for (int i = 0; i <= cells; ++i)
            b.Add({-5.0f + i, 0, -5.0f + j}, n, {i / float(cells), j / float(cells)});
    // Seen from above, +x is right and +z is up.
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            // For i = 2, j = 1 the corners are 13 and 14 in this row and 24 and 25 in the next.
            const int bl = j * (cells + 1) + i;
            b.Quad(bl, bl + 1, bl + cells + 1, bl + cells + 2);
        }
    return b;
}

// Around the y axis: angle 0 faces -z and angles grow towards +x, so a larger
// segment index lies to the right seen from outside.
Vector3 Around(float turn) {
    // A quarter turn (0.25) gives sin 1 and cos 0, hence +x; a half turn gives +z.
    const float a = turn * 2.0f * math::PI;
    return {std::sin(a), 0.0f, -std::cos(a)};
}

Builder Sphere() {
    Builder b;
    constexpr int segments = 24, rings = 16;
    for (int k = 0; k <= rings; ++k) {
        const float lat = -0.5f * math::PI + math::PI * k / rings;
        // The last column repeats the positions of the first with u = 1 instead of 0. Sharing
        // those vertices would squeeze the whole texture backwards into the last segment.
        for (int j = 0; j <= segments; ++j) {
            // The poles are written out exactly, since cos of a rounded half pi is not quite zero
            // and would leave a tiny ring instead of one point.
            const Vector3 dir = k == 0 ? Vector3(0, -1, 0)
                              : k == rings ? Vector3(0, 1, 0)
                                           : Around(j / float(segments)) * std::cos(lat) + Vector3(0, std::sin(lat), 0);
            b.Add(dir * 0.5f, dir, {j / float(segments), k / float(rings)});
        }
    }
    const int row = segments + 1;
    // At the bottom row bl and br coincide, at the top row tl and tr do, so each of those rows
    // keeps one triangle per segment: 24 * (2 * 16 - 2) = 720.
    for (int k = 0; k < rings; ++k)
        for (int j = 0; j < segments; ++j) {
            const int bl = k * row + j, br = bl + 1, tl = bl + row, tr = tl + 1;
            // The pole rows would make one triangle of each quad degenerate.
            if (k != 0) b.Tri(bl, tr, br);
            if (k != rings - 1) b.Tri(tr, bl, tl);
        }
    return b;
}

Builder Cylinder() {
    Builder b;
    constexpr int segments = 24;
    // Side vertices alternate bottom and top, so column j owns indices 2j and 2j + 1. The quads
    // below depend on this order. The seam column is doubled here too, for its u of 1.
    for (int j = 0; j <= segments; ++j) {
        const Vector3 dir = Around(j / float(segments));
        b.Add(dir * 0.5f + Vector3(0, -1, 0), dir, {j / float(segments), 0});
        b.Add(dir * 0.5f + Vector3(0, 1, 0), dir, {j / float(segments), 1});
    }
    for (int j = 0; j < segments; ++j) b.Quad(2 * j, 2 * j + 2, 2 * j + 1, 2 * j + 3);
    // Caps get vertices of their own because their normals point along y, while the side's point
    // outwards. The 50 side vertices come first, so the top centre is 50 with its rim at 51 to 75,
    // and the bottom centre is 76.
    for (float y : {1.0f, -1.0f}) {
        const Vector3 n(0, y, 0);
        const int centre = b.Add({0, y, 0}, n, {0.5f, 0.5f});
        for (int j = 0; j <= segments; ++j) {
            const Vector3 dir = Around(j / float(segments));
            b.Add(dir * 0.5f + n, n, {0.5f + dir.x * 0.5f, 0.5f + dir.z * 0.5f});
        }
        for (int j = 0; j < segments; ++j) {
            const int a = centre + 1 + j;
            // Seen from above, growing angles run counter-clockwise, so the top cap takes the rim
            // pair in reverse to wind clockwise. From below the same order already looks
            // clockwise.
            if (y > 0) b.Tri(centre, a + 1, a);
            else b.Tri(centre, a, a + 1);
        }
    }
    return b;
}

std::vector<float> NumberList(const Json& j, std::size_t width) {
    auto n = codec::Numbers(j, width, width);
    return n;
}

template <class V, std::size_t N>
std::vector<V> ReadVectors(const Json& j, const char* key) {
    std::vector<V> out;
    // A missing key and an empty array both give an empty list; a key that is present with another
    // type, null included, is an error.
    if (!j.contains(key)) return out;
    if (!j[key].is_array()) codec::Fail(std::string("a list of ") + key, j[key]);
    for (auto& x : j[key]) {
        auto n = NumberList(x, N);
        V v{};
        for (std::size_t i = 0; i < N; ++i) v[static_cast<int>(i)] = n[i];
        out.push_back(v);
    }
    return out;
}

// Checks the form of the indices alone. Their range depends on the vertex count, so FromJson tests
// it afterwards.
std::vector<int> ReadIndices(const Json& j) {
    if (!j.is_array()) codec::Fail("a list of vertex indices", j);
    std::vector<int> out;
    for (auto& x : j) {
        // A number written as 1.0 parses as floating point and is refused here, even though its
        // value is whole.
        if (!x.is_number_integer()) codec::Fail("a vertex index", x);
        out.push_back(codec::WholeNumber<int>(x)); // 2^32 + 1 is no vertex 1
    }
    return out;
}

} // namespace

// The members left out take their defaults: version 0, no GPU data and an empty source name. A
// changed copy is therefore not saved under the name of the mesh it came from.
Mesh::Mesh(const Mesh& o)
    : _name(o._name), _vertices(o._vertices), _normals(o._normals), _uv(o._uv), _uv2(o._uv2), _colors(o._colors),
      _submeshes(o._submeshes), _bounds(o._bounds) {}

// With an unchanged count the other lists are kept, so moving vertices does not refresh the
// normals; callers who need that must call RecalculateNormals.
void Mesh::SetVertices(std::vector<Vector3> v) {
    // Must be taken before the move below replaces the old list.
    const bool resized = v.size() != _vertices.size();
    _vertices = std::move(v);
    const int count = vertexCount();
    if (resized) {
        // Every other per-vertex list stays empty or one per vertex.
        auto drop = [&](auto& list) {
            if (list.size() != _vertices.size()) list.clear();
        };
        drop(_normals);
        drop(_uv);
        drop(_uv2);
        drop(_colors);
    }
    for (auto& sub : _submeshes) {
        for (int i : sub)
            if (i >= count) {
                // Clearing also empties the list being walked, so the inner loop has to break at
                // once. The outer vector keeps its size, and the remaining sub-meshes are now
                // empty, so the error is logged once.
                Log::Error("Mesh \"" + _name + "\": fewer vertices than the triangles use; triangles dropped");
                for (auto& s : _submeshes) s.clear();
                break;
            }
    }
    RecalculateBounds();
    Touch();
}

namespace {
// An empty list passes, which is how a caller removes normals, coordinates or colours. The setters
// call this before moving anything, so a refused list leaves both the old data and the version
// untouched.
template <class V>
bool PerVertex(const std::vector<V>& v, int count, const std::string& mesh, const char* what) {
    if (v.empty() || static_cast<int>(v.size()) == count) return true;
    Log::Error("Mesh \"" + mesh + "\": " + std::to_string(v.size()) + " " + what + " for " + std::to_string(count) +
               " vertices; ignored");
    return false;
}
} // namespace

void Mesh::SetNormals(std::vector<Vector3> v) {
    if (!PerVertex(v, vertexCount(), _name, "normals")) return;
    _normals = std::move(v);
    Touch();
}

void Mesh::SetUVs(std::vector<Vector2> v) {
    if (!PerVertex(v, vertexCount(), _name, "texture coordinates")) return;
    _uv = std::move(v);
    Touch();
}

void Mesh::SetUV2s(std::vector<Vector2> v) {
    if (!PerVertex(v, vertexCount(), _name, "second texture coordinates")) return;
    _uv2 = std::move(v);
    Touch();
}

void Mesh::SetColors(std::vector<Color> v) {
    if (!PerVertex(v, vertexCount(), _name, "colours")) return;
    _colors = std::move(v);
    Touch();
}

void Mesh::SetSubMeshCount(int count) {
    // Zero and negative counts become 1, so there is at least one sub-mesh to write to.
    _submeshes.resize(static_cast<std::size_t>(std::max(count, 1)));
    Touch();
}

void Mesh::SetTriangles(std::vector<int> triangles, int submesh) {
    if (submesh < 0) {
        Log::Error("Mesh \"" + _name + "\": negative sub-mesh index");
        return;
    }
    if (triangles.size() % 3 != 0) {
        Log::Error("Mesh \"" + _name + "\": " + std::to_string(triangles.size()) +
                   " triangle indices is not a multiple of 3; refused");
        return;
    }
    // The whole list is checked before anything is stored, so a refusal keeps the sub-mesh's
    // earlier triangles. RecalculateNormals relies on this check and indexes the vertices without
    // one.
    for (int i : triangles)
        if (i < 0 || i >= vertexCount()) {
            Log::Error("Mesh \"" + _name + "\": triangle index " + std::to_string(i) + " is out of range for " +
                       std::to_string(vertexCount()) + " vertices; refused");
            return;
        }
    // Skipped sub-meshes are created empty: setting index 3 on a mesh with one sub-mesh gives
    // four, with 1 and 2 empty.
    if (submesh >= subMeshCount()) _submeshes.resize(static_cast<std::size_t>(submesh) + 1);
    _submeshes[static_cast<std::size_t>(submesh)] = std::move(triangles);
    Touch();
}

const std::vector<int>& Mesh::GetTriangles(int submesh) const {
    if (submesh < 0 || submesh >= subMeshCount()) return kNoTriangles;
    return _submeshes[static_cast<std::size_t>(submesh)];
}

// Lists can be joined as they are, because every sub-mesh indexes the same vertex list.
std::vector<int> Mesh::triangles() const {
    std::vector<int> all;
    for (auto& s : _submeshes) all.insert(all.end(), s.begin(), s.end());
    return all;
}

int Mesh::triangleCount() const {
    std::size_t n = 0;
    for (auto& s : _submeshes) n += s.size();
    return static_cast<int>(n / 3);
}

// Sums run across all sub-meshes, so a vertex shared between two of them is smoothed over the
// border. The result replaces any normals set earlier.
void Mesh::RecalculateNormals() {
    std::vector<Vector3> sum(_vertices.size(), Vector3(0.0f));
    for (auto& sub : _submeshes)
        for (std::size_t t = 0; t + 2 < sub.size(); t += 3) {
            // For the quad's triangle (-0.5,-0.5,0), (0.5,0.5,0), (0.5,-0.5,0) the edges are
            // (1,1,0) and (1,0,0). Their cross product is (0,0,-1): towards the viewer at -z, with
            // length 1 for an area of 0.5. Leaving it unnormalised is what weights large faces
            // more.
            const Vector3 a = _vertices[sub[t]], b = _vertices[sub[t + 1]], c = _vertices[sub[t + 2]];
            // Clockwise seen from the front in a left-handed space: this points to the front.
            const Vector3 face = math::Cross(b - a, c - a); // length = twice the area
            for (int k = 0; k < 3; ++k) sum[sub[t + k]] += face;
        }
    for (auto& n : sum) n = math::Normalized(n);
    _normals = std::move(sum);
    Touch();
}

void Mesh::RecalculateBounds() {
    if (_vertices.empty()) {
        _bounds = Bounds();
        return;
    }
    // Starting from a real vertex instead of zero keeps the origin out of the box when the mesh
    // lies away from it.
    Vector3 mn = _vertices.front(), mx = _vertices.front();
    for (auto& v : _vertices) {
        mn = glm::min(mn, v);
        mx = glm::max(mx, v);
    }
    _bounds.SetMinMax(mn, mx);
}

// The name and source name stay, and the version goes up instead of back to 0, so a copy made from
// the old geometry can be told to be stale.
void Mesh::Clear() {
    _vertices.clear();
    _normals.clear();
    _uv.clear();
    _uv2.clear();
    _colors.clear();
    _submeshes.assign(1, {});
    _bounds = Bounds();
    Touch();
}

std::shared_ptr<Mesh> Mesh::CreatePrimitive(PrimitiveType type) {
    Builder b;
    switch (type) {
    case PrimitiveType::Cube: b = Cube(); break;
    case PrimitiveType::Quad: b = QuadMesh(); break;
    case PrimitiveType::Plane: b = Plane(); break;
    case PrimitiveType::Sphere: b = Sphere(); break;
    case PrimitiveType::Cylinder: b = Cylinder(); break;
    }
    auto m = std::make_shared<Mesh>(EnumName(type));
    // Vertices go first: the calls after it compare against their count and would refuse the data
    // on an empty mesh.
    m->SetVertices(std::move(b.v));
    m->SetNormals(std::move(b.n));
    m->SetUVs(std::move(b.uv));
    m->SetTriangles(std::move(b.tris));
    return m;
}

std::shared_ptr<Mesh> Mesh::Primitive(PrimitiveType type) {
    // Indexing creates an empty slot for a type not seen yet, and the reference lets it be filled
    // in place.
    auto& slot = PrimitiveCache()[type];
    if (!slot) {
        slot = CreatePrimitive(type);
        // The source name is set here and not in CreatePrimitive, so a privately created primitive
        // counts as built in code and is saved as null.
        slot->_source = EnumName(type);
    }
    return slot;
}

std::shared_ptr<Mesh> Mesh::PrimitiveNamed(std::string_view name) {
    auto type = EnumParse<PrimitiveType>(name);
    return type ? Primitive(*type) : nullptr;
}

// The setters would log a mismatch and carry on with part of the data, so each rule is tested here
// first and a broken record throws as a whole. Unknown keys are refused too, which catches
// misspellings.
std::shared_ptr<Mesh> Mesh::FromJson(const Json& j, std::string name) {
    if (!j.is_object()) codec::Fail("a mesh record", j);
    static const char* const kKeys[] = {"vertices", "normals", "uv", "uv2", "colors", "triangles", "submeshes"};
    for (auto it = j.begin(); it != j.end(); ++it)
        if (std::find(std::begin(kKeys), std::end(kKeys), it.key()) == std::end(kKeys))
            throw LoadError("unknown mesh key \"" + it.key() + "\"");
    auto m = std::make_shared<Mesh>(std::move(name));
    m->SetVertices(ReadVectors<Vector3, 3>(j, "vertices"));
    auto check = [&](std::size_t n, const char* what) {
        // An empty list counts as absent and passes.
        if (n != 0 && n != m->_vertices.size())
            throw LoadError(std::string("\"") + what + "\" needs one entry per vertex");
    };
    auto normals = ReadVectors<Vector3, 3>(j, "normals");
    auto uv = ReadVectors<Vector2, 2>(j, "uv");
    auto uv2 = ReadVectors<Vector2, 2>(j, "uv2");
    auto colours = ReadVectors<Vector4, 4>(j, "colors");
    check(normals.size(), "normals");
    check(uv.size(), "uv");
    check(uv2.size(), "uv2");
    check(colours.size(), "colors");
    m->SetUVs(std::move(uv));
    m->SetUV2s(std::move(uv2));
    std::vector<Color> cs;
    for (auto& c : colours) cs.emplace_back(c.x, c.y, c.z, c.w);
    m->SetColors(std::move(cs));
    std::vector<std::vector<int>> subs;
    if (j.contains("triangles") && j.contains("submeshes")) throw LoadError("give \"triangles\" or \"submeshes\", not both");
    // A plain triangle list is handled as a single sub-mesh. With neither key, or with an empty
    // "submeshes", the mesh keeps its one empty sub-mesh.
    if (j.contains("triangles")) subs.push_back(ReadIndices(j["triangles"]));
    if (j.contains("submeshes")) {
        if (!j["submeshes"].is_array()) codec::Fail("a list of triangle lists", j["submeshes"]);
        for (auto& s : j["submeshes"]) subs.push_back(ReadIndices(s));
    }
    for (std::size_t s = 0; s < subs.size(); ++s) {
        if (subs[s].size() % 3 != 0) throw LoadError("a triangle list's length must be a multiple of 3");
        for (int i : subs[s])
            if (i < 0 || i >= m->vertexCount()) throw LoadError("triangle index " + std::to_string(i) + " is out of range");
        m->SetTriangles(std::move(subs[s]), static_cast<int>(s));
    }
    // This has to follow the triangles, since recalculated normals are built from the faces. An
    // empty "normals" array is treated like a missing one.
    if (normals.empty()) m->RecalculateNormals();
    else m->SetNormals(std::move(normals));
    return m;
}

// Writes a record FromJson accepts: empty optional lists are left out, and the name is not part of
// it. Normals missing here are recalculated on reading, so a mesh without any comes back with
// them.
Json Mesh::ToJson() const {
    Json out = Json::object();
    auto list = [](const auto& vs, int n) {
        Json a = Json::array();
        for (auto& v : vs) {
            Json e = Json::array();
            for (int i = 0; i < n; ++i) e.push_back(v[i]);
            a.push_back(e);
        }
        return a;
    };
    out["vertices"] = list(_vertices, 3);
    if (!_normals.empty()) out["normals"] = list(_normals, 3);
    if (!_uv.empty()) out["uv"] = list(_uv, 2);
    if (!_uv2.empty()) out["uv2"] = list(_uv2, 2);
    if (!_colors.empty()) {
        std::vector<Vector4> cs;
        for (auto& c : _colors) cs.push_back(c.ToVector());
        out["colors"] = list(cs, 4);
    }
    // FromJson refuses a record holding both keys, so exactly one is written.
    if (_submeshes.size() == 1) out["triangles"] = _submeshes.front();
    else out["submeshes"] = _submeshes;
    return out;
}

// An unreadable file gives null without a message from here, while JSON errors and faults in the
// record are logged with the path and also give null.
std::shared_ptr<Mesh> ResourceTraits<Mesh>::Load(const std::filesystem::path& file, const std::string& name) {
    auto text = Files::ReadAll(file);
    if (!text) return nullptr;
    try {
        auto m = Mesh::FromJson(Json::parse(*text), name);
        m->_source = name;
        return m;
    } catch (const std::exception& e) {
        Log::Error("Mesh " + file.string() + ": " + e.what());
        return nullptr;
    }
}

void FieldCodec<std::shared_ptr<const Mesh>>::Read(const Json& j, std::shared_ptr<const Mesh>& v, LoadContext&) {
    if (j.is_null()) {
        v = nullptr;
        return;
    }
    if (!j.is_string()) codec::Fail("a primitive or mesh name", j);
    const std::string name = j.get<std::string>();
    // Primitive names are tried first, so a mesh resource called "Cube" cannot be reached from
    // level data.
    if (auto p = Mesh::PrimitiveNamed(name)) {
        v = p;
        return;
    }
    auto loaded = Resources::Load<Mesh>(CanonicalResourceName(name));
    if (!loaded) throw LoadError("unknown mesh \"" + name + "\"");
    v = loaded;
}

Json FieldCodec<std::shared_ptr<const Mesh>>::Write(const std::shared_ptr<const Mesh>& v, SaveContext&) {
    // A private copy made by MeshFilter::mesh() has an empty source name and so is written as
    // null, even when it began as a primitive.
    if (!v || v->sourceName().empty()) return nullptr;
    return v->sourceName();
}

} // namespace eng
