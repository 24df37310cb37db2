#pragma once
// The sea: a grid of width x height cells built when the scene starts, six
// vertices a cell (two triangles that share no vertex), all flat at y = 0.
// The wave heights are in the vertex colours for the sea's shader: each
// triangle's vertices carry the heights of its three corners in r, g and b,
// and alpha tells the corner (0, 0.1 .. 0.5 in vertex order). A height mixes
// a slope across x, a sine along z and a random field. The second texture
// set fades towards the edges of the square around the grid's centre.
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Behaviour.h"
#include "game/particles/WaterHooks.h"

namespace eng { template <class T> class TypeBuilder; }
class AutoInterp;

class GenerateWaterMesh : public eng::Behaviour, public ISeaHeightMap {
public:
    static void Reflect(eng::TypeBuilder<GenerateWaterMesh>& t);

    int width = 56;               // cells
    int height = 56;
    float linearMix = 0.76f;
    float sineMix = 0.07f;
    float noiseMix = 0.07f;
    float sineWavelength = 0.3f;
    bool useFadeout = false;
    int fadeoutAmount = 8;        // cells
    eng::Ref<AutoInterp> autoInterp; // optional: drives "_Amount"
    eng::Vector2 uvOrigin{0.0f};
    float uvScale = -1.0f;        // the smaller side when not above 0
    std::vector<float> heightField; // (width + 1) x (height + 1)

    // The sea spray sizes itself by the grid's width in cells.
    float seaWidth() const override { return static_cast<float>(width); }

    int numVerts() const { return _numVerts; }

    float GetHeightAtPoint(eng::Vector3 p) const;
    // The edge fade of a grid point, 0 at the edge to 1 fadeoutAmount cells in.
    float GetMaskValue(float x, float z) const;
    eng::Vector2 CalcUVs(eng::Vector3 p, float size) const;
    // The shared material's "_Depth" / "_Bottom", 0 without them.
    float heightMapDepth() const override;
    float heightMapBottom() const;
    // Builds the mesh from the current height field.
    void BuildMesh();
    // The creation step, then the build again.
    void EditorMeshBuild();

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void Create();
    // The renderer's shared material as it is now, or null.
    std::shared_ptr<eng::Material> seaMat() const;

    int _numVerts = 0;
    std::shared_ptr<eng::Material> _seaMaterial;
};
