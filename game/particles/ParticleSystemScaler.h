#pragma once
// Sea spray: emits one particle every few frames from a prepared emission
// point of the slice that matches how far the sea (its parent) has risen.
// The 256 slices of world points are data of the scene; building them from
// the editor's source text is not part of this build.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Resources.h"

namespace eng { template <class T> class TypeBuilder; }
class ISeaHeightMap;

struct EmissionSlice {
    std::vector<eng::Vector3> positions;
    static void Reflect(eng::TypeBuilder<EmissionSlice>& t);
};

// The editor-time source of the slices.
struct SubData {
    std::vector<eng::Vector3> Positons;
    static void Reflect(eng::TypeBuilder<SubData>& t);
};
struct EmissionData {
    std::vector<SubData> subData;
    static void Reflect(eng::TypeBuilder<EmissionData>& t);
};

class ParticleSystemScaler : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<ParticleSystemScaler>& t);

    static constexpr int kSliceCount = 256;
    static constexpr bool isGenerationEnabled = false;

    eng::Asset<eng::TextAsset> sourceText;
    // The sea mesh generator (any component with a height map).
    eng::Ref<eng::Behaviour> waterMeshGenerator;
    float _worldWidth = 0.0f;
    float _worldHeight = 0.0f;
    float _startHeight = 0.0f;
    float minSize = 0.0f;
    float maxSize = 0.0f;
    float lifetime = 0.0f;
    std::vector<EmissionSlice> slices;
    int FramesPerEmmision = 1;

    // The slice for a rise of (y - startHeight) over a height map `depth`
    // deep: 0 at the start height, 255 from the full depth up. Without a
    // depth (a sea material with no "_Depth") every rise reads slice 0.
    static int SliceIndex(float y, float startHeight, float depth);

    // Only reports that building emission points is not part of this build.
    void BuildEmissionPoints();

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    bool _reportedNoDepth = false;
    bool _reportedFrames = false;
};
