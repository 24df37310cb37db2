/*
 * Exercises meshes from three sources: built-in primitives, lists set in code, and JSON. The
 * primitive tests compare a table of expected numbers and then walk the geometry triangle by
 * triangle, while the sharing test goes through MeshFilter and MeshRenderer to show when a shared
 * mesh gives way to a private copy. The code-built test takes one Mesh through a single sequence,
 * so each block depends on the state left by the block before it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/store/Folders.h"

using namespace eng;

namespace {

// The size is the full extent, so a flat shape has a zero on one axis. The closed flag turns on
// the outward check, which means nothing for a flat sheet through the origin, whose triangle
// centres lie at right angles to its normal.
struct PrimitiveCase {
    PrimitiveType type;
    int vertices;
    int triangles;
    Vector3 size;
    bool closed;
};

void ExpectNear(Vector3 a, Vector3 b, float tol, const std::string& what = "") {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

} // namespace

// Counts, sizes and, for the back end's face culling, the winding: every
// triangle's clockwise normal agrees with its vertex normals and, on closed
// shapes, points away from the centre.
TEST(MeshPrimitives, CountsBoundsNormalsAndOutwardWinding) {
    // The cube has 24 vertices rather than 8 because each of its 6 faces keeps its own 4. The
    // plane's numbers fit a grid of 11 by 11 points: 121 vertices and 10 x 10 x 2 = 200 triangles.
    const PrimitiveCase cases[] = {
        {PrimitiveType::Cube, 24, 12, {1, 1, 1}, true},
        {PrimitiveType::Quad, 4, 2, {1, 1, 0}, false},
        {PrimitiveType::Plane, 121, 200, {10, 0, 10}, false},
        {PrimitiveType::Sphere, 425, 720, {1, 1, 1}, true},
        {PrimitiveType::Cylinder, 102, 96, {1, 2, 1}, true},
    };
    for (const auto& c : cases) {
        const std::string name = EnumName(c.type);
        auto mesh = Mesh::Primitive(c.type);
        ASSERT_NE(mesh, nullptr) << name;
        EXPECT_EQ(mesh->name(), name);
        EXPECT_EQ(mesh->vertexCount(), c.vertices) << name;
        EXPECT_EQ(mesh->triangleCount(), c.triangles) << name;
        EXPECT_EQ(mesh->normals().size(), mesh->vertices().size()) << name;
        EXPECT_EQ(mesh->uv().size(), mesh->vertices().size()) << name;
        ExpectNear(mesh->bounds().center, {0, 0, 0}, 1e-5f, name);
        ExpectNear(mesh->bounds().size(), c.size, 1e-5f, name);
        for (auto& n : mesh->normals()) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f) << name;

        const auto& v = mesh->vertices();
        const auto& n = mesh->normals();
        const auto tris = mesh->triangles();
        int badWinding = 0, inward = 0;
        for (std::size_t t = 0; t < tris.size(); t += 3) {
            const Vector3 a = v[tris[t]], b = v[tris[t + 1]], d = v[tris[t + 2]];
            const Vector3 face = math::Cross(b - a, d - a);
            // A triangle without area has a zero normal, and both dot products below would then
            // count it as wrong winding, so it is reported here as what it is.
            ASSERT_GT(glm::length(face), 1e-6f) << name << ": degenerate triangle " << t / 3;
            for (int k = 0; k < 3; ++k)
                if (math::Dot(face, n[tris[t + k]]) <= 0) ++badWinding;
            // The shape is centred on the origin, so the triangle's centroid doubles as the
            // outward direction.
            if (c.closed && math::Dot(face, (a + b + d) / 3.0f) <= 0) ++inward;
        }
        EXPECT_EQ(badWinding, 0) << name;
        EXPECT_EQ(inward, 0) << name;
    }
}

TEST(MeshPrimitives, CubeHasFlatFacesAndQuadFacesTheCamera) {
    auto cube = Mesh::Primitive(PrimitiveType::Cube);
    for (int f = 0; f < 6; ++f) {
        const Vector3 n = cube->normals()[static_cast<std::size_t>(f * 4)];
        // The absolute components of a unit vector add up to 1 only when it lies on an axis; a
        // diagonal such as (0.707, 0.707, 0) gives about 1.414.
        EXPECT_NEAR(std::abs(n.x) + std::abs(n.y) + std::abs(n.z), 1.0f, 1e-6f) << "an axis";
        for (int k = 1; k < 4; ++k) EXPECT_EQ(cube->normals()[static_cast<std::size_t>(f * 4 + k)], n);
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(math::Dot(cube->vertices()[static_cast<std::size_t>(f * 4 + k)], n), 0.5f, 1e-6f);
    }
    for (auto& n : Mesh::Primitive(PrimitiveType::Quad)->normals()) EXPECT_EQ(n, Vector3(0, 0, -1));
    for (auto& n : Mesh::Primitive(PrimitiveType::Plane)->normals()) EXPECT_EQ(n, Vector3(0, 1, 0));
}

TEST(MeshPrimitives, SharedInstanceAndPrivateCopies) {
    EXPECT_EQ(Mesh::Primitive(PrimitiveType::Cube), Mesh::Primitive(PrimitiveType::Cube));
    EXPECT_NE(Mesh::CreatePrimitive(PrimitiveType::Cube), Mesh::Primitive(PrimitiveType::Cube));
    EXPECT_EQ(Mesh::PrimitiveNamed("Sphere"), Mesh::Primitive(PrimitiveType::Sphere));
    EXPECT_EQ(Mesh::PrimitiveNamed("Teapot"), nullptr);

    auto* filter = GameObject::Create("Box")->AddComponent<MeshFilter>();
    auto* renderer = filter->gameObject()->AddComponent<MeshRenderer>();
    filter->SetSharedMesh(Mesh::Primitive(PrimitiveType::Cube));
    EXPECT_EQ(renderer->mesh(), Mesh::Primitive(PrimitiveType::Cube).get());
    // The first call to mesh() swaps the shared cube for a private copy, so the check of the
    // shared pointer has to come before it.
    Mesh* own = filter->mesh();
    EXPECT_NE(own, Mesh::Primitive(PrimitiveType::Cube).get());
    EXPECT_EQ(filter->mesh(), own) << "the copy is made once";
    EXPECT_EQ(renderer->mesh(), own) << "the copy is what is drawn";
    own->SetVertices(std::vector<Vector3>(24, Vector3(2, 2, 2)));
    EXPECT_NE(Mesh::Primitive(PrimitiveType::Cube)->vertices()[0], Vector3(2, 2, 2));
    EXPECT_EQ(Mesh::Primitive(PrimitiveType::Cube)->bounds().size(), Vector3(1, 1, 1)) << "the shared cube is untouched";
    EXPECT_EQ(own->sourceName(), "") << "a copy is written as code-built";

    // A mesh built in code and installed as the filter's own is not copied.
    auto built = std::make_shared<Mesh>("Shadow");
    filter->SetMesh(built);
    EXPECT_EQ(filter->mesh(), built.get());
}

// The drop-shadow pattern: a strip built in code, then updated in place.
TEST(MeshBuiltInCode, SubMeshesValidationNormalsAndVersion) {
    Mesh m("Strip");
    // Three rows of two points at z = -1, 1 and 2, with only the last row raised to y = 1: the
    // first sub-mesh is flat and the second climbs.
    m.SetVertices({{-1, 0, -1}, {1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {-1, 1, 2}, {1, 1, 2}});
    m.SetUVs({{0, 0}, {1, 0}, {0, 0.5f}, {1, 0.5f}, {0, 1}, {1, 1}});
    m.SetColors(std::vector<Color>(6, Color::White()));
    m.SetTriangles({0, 2, 1, 2, 3, 1});
    m.SetTriangles({2, 4, 3, 4, 5, 3}, 1);
    EXPECT_EQ(m.subMeshCount(), 2);
    EXPECT_EQ(m.triangles(), (std::vector<int>{0, 2, 1, 2, 3, 1, 2, 4, 3, 4, 5, 3}));
    EXPECT_EQ(m.GetTriangles(1).size(), 6u);
    EXPECT_TRUE(m.GetTriangles(7).empty());
    ExpectNear(m.bounds().min(), {-1, 0, -1}, 0);
    ExpectNear(m.bounds().max(), {1, 1, 2}, 0);

    // For the flat triangle 0, 2, 1 the cross product of (0, 0, 2) and (2, 0, 0) is (0, 4, 0),
    // straight up. For 2, 4, 3 it is (0, 1, 1) with (2, 0, 0), which gives (0, 2, -2).
    m.RecalculateNormals();
    ExpectNear(m.normals()[0], {0, 1, 0}, 1e-6f, "flat part faces up");
    // The last row only touches the rising part: its normal leans towards -z.
    ExpectNear(m.normals()[4], Vector3(0, 1, -1) / std::sqrt(2.0f), 1e-5f, "rising part");

    const unsigned before = m.version();
    m.SetColors(std::vector<Color>(6, Color(1, 1, 1, 0.5f)));
    EXPECT_GT(m.version(), before);

    // Each call below is refused for its own reason: index 9 with six vertices, a count that is
    // not a multiple of three, and one normal for six vertices.
    LogCapture log;
    m.SetTriangles({0, 1, 9});
    m.SetTriangles({0, 1});
    m.SetNormals({{0, 1, 0}});
    EXPECT_EQ(log.Count(LogLevel::Error), 3u);
    EXPECT_EQ(m.GetTriangles(0), (std::vector<int>{0, 2, 1, 2, 3, 1})) << "refused lists change nothing";
    EXPECT_EQ(m.normals().size(), 6u);

    // Going from six vertices to three empties the triangle lists as a whole: 0, 2, 1 still names
    // existing vertices, yet the count becomes 0.
    m.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    EXPECT_EQ(m.triangleCount(), 0) << "triangles naming lost vertices are dropped";
    EXPECT_TRUE(m.uv().empty()) << "per-vertex lists of the old count go";
    EXPECT_TRUE(m.colors().empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "fewer vertices"));

    m.Clear();
    EXPECT_EQ(m.vertexCount(), 0);
    EXPECT_EQ(m.subMeshCount(), 1);
    EXPECT_EQ(m.bounds().size(), Vector3(0.0f));
}

TEST(MeshFiles, MeshResourceGetsNormalsWhenTheFileHasNone) {
    Folders::SetAssetsPath(std::filesystem::path(TEST_FIXTURES_DIR) / "fixtures" / "assets");
    auto ramp = Resources::Load<Mesh>("Ramp");
    ASSERT_NE(ramp, nullptr);
    EXPECT_EQ(ramp->vertexCount(), 4);
    EXPECT_EQ(ramp->triangleCount(), 2);
    EXPECT_EQ(ramp->sourceName(), "Ramp");
    for (auto& n : ramp->normals()) ExpectNear(n, Vector3(0, 1, -1) / std::sqrt(2.0f), 1e-5f);
    auto again = Mesh::FromJson(ramp->ToJson(), "Ramp");
    EXPECT_EQ(again->ToJson(), ramp->ToJson());
}

TEST(MeshFiles, AnIndexBeyondAnIntIsRefusedNotWrapped) {
    const Json ok = Json::parse(R"({"vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "triangles": [0, 1, 2]})");
    // The same document loads before its index is changed, so the exception below can only come
    // from that index.
    ASSERT_NE(Mesh::FromJson(ok, "Tri"), nullptr);
    // 2^32 + 1 would read as vertex 1 if cut down to an int.
    Json wrapped = ok;
    wrapped["triangles"] = Json::parse("[0, 4294967297, 2]");
    EXPECT_THROW(Mesh::FromJson(wrapped, "Tri"), LoadError);
}
