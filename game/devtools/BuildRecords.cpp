/*
 * Describes a group of components and one plain record to the engine's reflection, with no
 * run-time behaviour of its own. Each Reflect ties string names to members, and the registrations
 * at the end enter the component types. A new member stays unknown to reflection until it gets a
 * Field line, and renaming a string changes the name its data is matched by.
 */
#include "game/devtools/BuildRecords.h"

#include "engine/reflect/Enum.h"
#include "engine/scene/Reflect.h"

// A new enumerator needs its own pair here before it can be matched by name.
ENG_REGISTER_ENUM(MeshCombineTag::MeshTag, {{"CombineAllBelow", MeshCombineTag::MeshTag::CombineAllBelow},
                                            {"DoNotCombine", MeshCombineTag::MeshTag::DoNotCombine}});

void MeshCombineTag::Reflect(eng::TypeBuilder<MeshCombineTag>& t) {
    t.Base<eng::Behaviour>()
        .Field("meshTag", &MeshCombineTag::meshTag)
        .Field("staticBatch", &MeshCombineTag::staticBatch)
        .Field("staticLightMap", &MeshCombineTag::staticLightMap)
        .Field("staticLightMapOffset", &MeshCombineTag::staticLightMapOffset)
        .Field("finalLayerName", &MeshCombineTag::finalLayerName);
}

// Unlike the others, this type names no Behaviour base and has no registration below.
void MeshPair::Reflect(eng::TypeBuilder<MeshPair>& t) {
    t.Field("sourceMesh", &MeshPair::sourceMesh)
        .Field("targetMesh", &MeshPair::targetMesh)
        .Field("rotation", &MeshPair::rotation)
        .Field("position", &MeshPair::position);
}

void MeshReplacer::Reflect(eng::TypeBuilder<MeshReplacer>& t) {
    t.Base<eng::Behaviour>()
        .Field("meshPairs", &MeshReplacer::meshPairs)
        .Field("visMaterial", &MeshReplacer::visMaterial)
        .Field("generatedUnitQuad", &MeshReplacer::generatedUnitQuad);
}

void SteamManager::Reflect(eng::TypeBuilder<SteamManager>& t) {
    t.Base<eng::Behaviour>().Field("appId", &SteamManager::appId);
}

void BushMovement::Reflect(eng::TypeBuilder<BushMovement>& t) { t.Base<eng::Behaviour>(); }
void PushNotification::Reflect(eng::TypeBuilder<PushNotification>& t) { t.Base<eng::Behaviour>(); }
void DevDebug::Reflect(eng::TypeBuilder<DevDebug>& t) { t.Base<eng::Behaviour>(); }

ENG_REGISTER_TYPE(MeshCombineTag);
ENG_REGISTER_TYPE(MeshReplacer);
ENG_REGISTER_TYPE(SteamManager);
ENG_REGISTER_TYPE(BushMovement);
ENG_REGISTER_TYPE(PushNotification);
ENG_REGISTER_TYPE(DevDebug);
