/*
 * Exposes four references by name to the reflection system so level data can fill them in; the
 * strings are separate from the C++ member names, so renaming a member leaves the exposed name
 * unchanged.
 */
#include "game/levelscripts/DescentHeightMapBuilder.h"

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/scene/Reflect.h"
#include "game/water/GenerateWaterMesh.h"

void DescentHeightMapBuilder::Reflect(eng::TypeBuilder<DescentHeightMapBuilder>& t) {
    t.Base<eng::Behaviour>()
        .Field("island", &DescentHeightMapBuilder::island)
        .Field("heightMapMaterial", &DescentHeightMapBuilder::heightMapMaterial)
        .Field("heightMapCamera", &DescentHeightMapBuilder::heightMapCamera)
        .Field("waterMeshGenerator", &DescentHeightMapBuilder::waterMeshGenerator);
}

ENG_REGISTER_TYPE(DescentHeightMapBuilder);
