#pragma once
// Geometry for the back end: per-vertex positions, normals, two texture
// coordinate sets and colours, and triangle lists per sub-mesh (each
// sub-mesh is drawn with the renderer's material of the same index).
//
// Front faces wind clockwise seen from the front, as befits the runtime's
// left-handed space; the GL back end draws with glFrontFace(GL_CW) because
// the view matrix flips z. version() rises on every change so the GPU copy
// can follow; bounds are recomputed whenever the vertices change.
//
// Primitives, unit sized:
//   Cube      1 x 1 x 1, centred; 24 vertices (4 a face, flat normals), 12 triangles.
//   Quad      1 x 1 in x-y, centred, facing -z (towards an unrotated camera); 4 vertices, 2 triangles.
//   Plane     10 x 10 in x-z, centred, facing +y; 11 x 11 vertices, 200 triangles.
//   Sphere    radius 0.5; 24 segments around, 16 rings; 425 vertices, 720 triangles.
//   Cylinder  radius 0.5, height 2 (y from -1 to 1), 24 segments; smooth sides, flat caps;
//             102 vertices, 96 triangles.
// In level data a primitive is named by these names: {"type": "MeshFilter", "mesh": "Cube"}.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/scene/Resources.h"

namespace eng {

enum class PrimitiveType { Cube, Quad, Plane, Sphere, Cylinder };

class Mesh {
public:
    Mesh() = default;
    explicit Mesh(std::string name) : _name(std::move(name)) {}
    // Copies carry the geometry and the name, not the GPU objects or the asset identity.
    Mesh(const Mesh& o);
    Mesh& operator=(const Mesh&) = delete;

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    const std::vector<Vector3>& vertices() const { return _vertices; }
    const std::vector<Vector3>& normals() const { return _normals; }
    const std::vector<Vector2>& uv() const { return _uv; }
    const std::vector<Vector2>& uv2() const { return _uv2; }
    const std::vector<Color>& colors() const { return _colors; }
    int vertexCount() const { return static_cast<int>(_vertices.size()); }

    // Setting fewer vertices than triangles use drops the triangles (logged);
    // a new vertex count drops the normals, texture coordinates and colours
    // of the old count.
    void SetVertices(std::vector<Vector3> v);
    // Normals, texture coordinates and colours must be empty or one per vertex (else logged and ignored).
    void SetNormals(std::vector<Vector3> v);
    void SetUVs(std::vector<Vector2> v);
    void SetUV2s(std::vector<Vector2> v);
    void SetColors(std::vector<Color> v);

    int subMeshCount() const { return static_cast<int>(_submeshes.size()); }
    // More sub-meshes start empty; fewer drop the last ones.
    void SetSubMeshCount(int count);
    // Three indices a triangle into the vertices. A list whose length is not a
    // multiple of 3 or that names a missing vertex is refused (logged). A
    // sub-mesh at or past the count grows the count.
    void SetTriangles(std::vector<int> triangles, int submesh = 0);
    const std::vector<int>& GetTriangles(int submesh) const;
    // Every sub-mesh's triangles, in sub-mesh order.
    std::vector<int> triangles() const;
    int triangleCount() const;

    // Smooth normals: each vertex gets the area-weighted sum of the faces that
    // use it (vertices are not merged, so split vertices keep hard edges).
    void RecalculateNormals();
    void RecalculateBounds();
    // Local box around the vertices.
    const Bounds& bounds() const { return _bounds; }

    // Empties every list (one empty sub-mesh stays).
    void Clear();

    unsigned version() const { return _version; }
    // The back end's objects for this mesh; never copied, freed with it.
    mutable std::shared_ptr<void> gpuData;

    // The shared primitive of each type (one instance per process run; do
    // not change it: a filter's mesh() gives a private copy).
    static std::shared_ptr<Mesh> Primitive(PrimitiveType type);
    // A new primitive mesh of its own.
    static std::shared_ptr<Mesh> CreatePrimitive(PrimitiveType type);
    // A primitive by its level-data name, or null.
    static std::shared_ptr<Mesh> PrimitiveNamed(std::string_view name);

    // Reads a mesh record (see ResourceTraits<Mesh>); throws LoadError.
    static std::shared_ptr<Mesh> FromJson(const Json& j, std::string name);
    Json ToJson() const;

    // The name level data used to reach this mesh (primitive or resource), or "" for a mesh built in code.
    const std::string& sourceName() const { return _source; }

private:
    friend struct ResourceTraits<Mesh>;
    void Touch() { ++_version; }

    std::string _name;
    std::string _source;
    std::vector<Vector3> _vertices;
    std::vector<Vector3> _normals;
    std::vector<Vector2> _uv;
    std::vector<Vector2> _uv2;
    std::vector<Color> _colors;
    std::vector<std::vector<int>> _submeshes{std::vector<int>{}};
    Bounds _bounds;
    unsigned _version = 0;
};

// assets/resources/<name>.mesh.json:
//   {"vertices": [[x, y, z], ...], "normals": [...], "uv": [[u, v], ...], "uv2": [...],
//    "colors": [[r, g, b, a], ...], "triangles": [i, ...]}  or "submeshes": [[i, ...], ...].
// Without normals they are recalculated.
template <>
struct ResourceTraits<Mesh> {
    static std::shared_ptr<Mesh> Load(const std::filesystem::path& file, const std::string& name);
    static constexpr bool fromTemplates = false;
};

// A mesh in level data: a primitive name or a mesh resource name; null for none.
// A mesh built in code is written as null.
template <>
struct FieldCodec<std::shared_ptr<const Mesh>> {
    static void Read(const Json& j, std::shared_ptr<const Mesh>& v, LoadContext& ctx);
    static Json Write(const std::shared_ptr<const Mesh>& v, SaveContext& ctx);
};

} // namespace eng
