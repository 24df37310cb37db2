#pragma once
// Components placed in scenes for build-time tools and other platforms; in
// this game they hold data or nothing: the mesh-combine tag, the mesh
// replacer's pairs, the desktop store stub, and three empty components.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; class Mesh; class Material; }

class MeshCombineTag : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<MeshCombineTag>& t);
    enum class MeshTag { CombineAllBelow = 0, DoNotCombine = 1 };
    MeshTag meshTag = MeshTag::CombineAllBelow;
    bool staticBatch = false;
    bool staticLightMap = true;
    bool staticLightMapOffset = true;
    std::string finalLayerName;
};

struct MeshPair {
    std::string sourceMesh;
    std::string targetMesh;
    eng::Vector3 rotation{0.0f};
    eng::Vector3 position{0.0f};
    static void Reflect(eng::TypeBuilder<MeshPair>& t);
};

class MeshReplacer : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<MeshReplacer>& t);
    std::vector<MeshPair> meshPairs;
    std::string visMaterial;
    std::string generatedUnitQuad;
};

// The desktop store's stub: never initialised here.
class SteamManager : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<SteamManager>& t);
    unsigned appId = 480;
    static bool Initialized() { return false; }
};

class BushMovement : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<BushMovement>& t);
};

class PushNotification : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<PushNotification>& t);
};

class DevDebug : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<DevDebug>& t);
    static void Log(const std::string&) {}
};
