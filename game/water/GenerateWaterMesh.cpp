/*
 * Turns a grid size and a random field into one flat sea mesh whose wave heights travel in the
 * vertex colours, then passes an interpolation amount to the material each frame. Awake sizes the
 * field through Create, and Start fills it with noise and builds, so Create has to run before
 * BuildMesh. Later changes to the grid or the field reach the mesh only through another build.
 */
#include "game/water/GenerateWaterMesh.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/time/Random.h"
#include "game/core/D.h"
#include "game/movers/AutoInterp.h"

void GenerateWaterMesh::Reflect(eng::TypeBuilder<GenerateWaterMesh>& t) {
    t.Base<eng::Behaviour>()
        .Field("width", &GenerateWaterMesh::width)
        .Field("height", &GenerateWaterMesh::height)
        .Field("linearMix", &GenerateWaterMesh::linearMix)
        .Field("sineMix", &GenerateWaterMesh::sineMix)
        .Field("noiseMix", &GenerateWaterMesh::noiseMix)
        .Field("sineWavelength", &GenerateWaterMesh::sineWavelength)
        .Field("useFadeout", &GenerateWaterMesh::useFadeout)
        .Field("fadeoutAmount", &GenerateWaterMesh::fadeoutAmount)
        .Field("autoInterp", &GenerateWaterMesh::autoInterp)
        .Field("uvOrigin", &GenerateWaterMesh::uvOrigin)
        .Field("uvScale", &GenerateWaterMesh::uvScale)
        .Target("EditorMeshBuild", &GenerateWaterMesh::EditorMeshBuild);
}

// Sets up what BuildMesh relies on: valid sides, the vertex count and a zeroed height field.
// Calling it again wipes the noise.
void GenerateWaterMesh::Create() {
    if (auto* renderer = GetComponent<eng::Renderer>()) _seaMaterial = renderer->material();
    if (width < 1 || height < 1) {
        D::Error("GenerateWaterMesh", gameObject()->name(), "has a grid of", width, "x", height,
                 "cells; the sea is left empty", gameObject());
        // Negative sides are raised to 0 before the sizes below are computed, since a negative
        // side cast to size_t would ask for a huge field. With a side of 0 the vertex count is 0,
        // yet the field still holds at least one entry.
        width = std::max(width, 0);
        height = std::max(height, 0);
    }
    _numVerts = width * height * 6;
    heightField.assign(static_cast<std::size_t>(width + 1) * static_cast<std::size_t>(height + 1), 0.0f);
}

void GenerateWaterMesh::Awake() { Create(); }

void GenerateWaterMesh::Start() {
    for (float& h : heightField) h = eng::Random::Value();
    BuildMesh();
}

// Create zeroes the field and nothing refills it here, so this build shows the slope and the sine
// without noise.
void GenerateWaterMesh::EditorMeshBuild() {
    Create();
    BuildMesh();
}

float GenerateWaterMesh::GetHeightAtPoint(eng::Vector3 p) const {
    if (heightField.empty() || width < 1 || height < 1) return 0.0f;
    // The field's row stride is width - 1, not width + 1: the noise repeats
    // along the rows in a way the sea's look was tuned with. Every grid
    // point stays inside the field; points off the grid are held to its edge.
    const float x = eng::math::Clamp(p.x, 0.0f, static_cast<float>(width));
    const float z = eng::math::Clamp(p.z, 0.0f, static_cast<float>(height));
    // With a width of 56 the stride is 55, so the points (55, 0) and (0, 1) both read entry 55.
    // The far corner (56, 56) reads entry 56 + 56 * 55 = 3136 of 3249.
    const std::size_t index = static_cast<std::size_t>(std::floor(x)) +
                              static_cast<std::size_t>(std::floor(z)) * static_cast<std::size_t>(std::max(width - 1, 0));
    const float noise = heightField[std::min(index, heightField.size() - 1)];
    // Only the noise lookup uses the clamped position; the slope and the sine go on changing for
    // points off the grid.
    return p.x / static_cast<float>(width) * linearMix + std::sin(p.z * sineWavelength) * sineMix + noise * noiseMix;
}

float GenerateWaterMesh::GetMaskValue(float x, float z) const {
    // A fade of no cells has nothing to fade over: the whole sea is opaque.
    if (fadeoutAmount <= 0) return 1.0f;
    // The larger of the two axis distances makes the fade square. With a width of 56 and a fade of
    // 8, d is 28, so the point (4, 28) lies 4 cells in and gets 4 / 8 = 0.5.
    const float d = static_cast<float>(width / 2);
    const float in = d - std::max(std::abs(x - d), std::abs(z - d));
    return eng::math::Clamp(in, 0.0f, static_cast<float>(fadeoutAmount)) / static_cast<float>(fadeoutAmount);
}

eng::Vector2 GenerateWaterMesh::CalcUVs(eng::Vector3 p, float size) const {
    return {(p.x - uvOrigin.x) / size, (p.z - uvOrigin.y) / size};
}

void GenerateWaterMesh::BuildMesh() {
    auto* filter = GetComponent<eng::MeshFilter>();
    if (!filter) filter = gameObject()->AddComponent<eng::MeshFilter>();
    // The fallback size can be 0 only for an empty grid, where the loops below never run and so
    // CalcUVs never divides by it.
    const float size = uvScale > 0.0f ? uvScale : static_cast<float>(std::min(width, height));

    std::vector<eng::Vector3> vertices;
    std::vector<eng::Color> colors;
    std::vector<eng::Vector2> uvs, uv2s;
    vertices.reserve(static_cast<std::size_t>(_numVerts));
    colors.reserve(vertices.capacity());
    uvs.reserve(vertices.capacity());
    for (int x = 0; x < width; ++x) {
        for (int z = 0; z < height; ++z) {
            const float fx = static_cast<float>(x), fz = static_cast<float>(z);
            // Corners 0 to 2 and 3 to 5 are the cell's two triangles, wound the same way so that
            // both face the same side.
            const eng::Vector3 corners[6] = {{fx, 0, fz},     {fx, 0, fz + 1},     {fx + 1, 0, fz},
                                             {fx + 1, 0, fz + 1}, {fx + 1, 0, fz}, {fx, 0, fz + 1}};
            const float h[6] = {GetHeightAtPoint(corners[0]), GetHeightAtPoint(corners[1]),
                                GetHeightAtPoint(corners[2]), GetHeightAtPoint(corners[3]),
                                GetHeightAtPoint(corners[4]), GetHeightAtPoint(corners[5])};
            for (int v = 0; v < 6; ++v) {
                const int tri = v < 3 ? 0 : 3;
                vertices.push_back(corners[v]);
                // Every vertex of a triangle gets all three heights, not just its own. Vertex 4,
                // for example, carries h[3], h[4] and h[5] with an alpha of 0.4, which marks it as
                // the second corner of the second triangle.
                colors.push_back({h[tri], h[tri + 1], h[tri + 2], 0.1f * static_cast<float>(v)});
                uvs.push_back(CalcUVs(corners[v], size));
                if (useFadeout) uv2s.push_back({GetMaskValue(corners[v].x, corners[v].z), 0.0f});
            }
        }
    }
    // No vertex is shared, so the index list simply counts up from 0.
    std::vector<int> triangles(vertices.size());
    for (std::size_t i = 0; i < triangles.size(); ++i) triangles[i] = static_cast<int>(i);
    // Taken before the vertices are moved into the mesh, because the normals below still need the
    // count.
    const std::size_t count = vertices.size();

    auto mesh = std::make_shared<eng::Mesh>("Sea");
    mesh->SetVertices(std::move(vertices));
    mesh->SetNormals(std::vector<eng::Vector3>(count, eng::Vector3(0.0f)));
    mesh->SetColors(std::move(colors));
    mesh->SetUVs(std::move(uvs));
    if (useFadeout) mesh->SetUV2s(std::move(uv2s));
    mesh->SetTriangles(std::move(triangles));
    filter->SetMesh(std::move(mesh));
}

std::shared_ptr<eng::Material> GenerateWaterMesh::seaMat() const {
    const auto* renderer = GetComponent<eng::Renderer>();
    return renderer ? renderer->sharedMaterial() : nullptr;
}

// Reads the renderer's current shared material on each call, not the one cached in Create.
float GenerateWaterMesh::heightMapDepth() const {
    const auto m = seaMat();
    return m && m->HasFloat("_Depth") ? m->GetFloat("_Depth") : 0.0f;
}

float GenerateWaterMesh::heightMapBottom() const {
    const auto m = seaMat();
    return m && m->HasFloat("_Bottom") ? m->GetFloat("_Bottom") : 0.0f;
}

void GenerateWaterMesh::Update() {
    if (autoInterp && _seaMaterial) _seaMaterial->SetFloat("_Amount", autoInterp->interpAmount);
}

ENG_REGISTER_TYPE(GenerateWaterMesh);
