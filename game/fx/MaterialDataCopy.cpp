/*
 * Copies a fixed set of named lighting properties from one material to several others each time
 * DoCopy is called. Intensity, light colours, shadow colour and tint are always attempted, and
 * three flags decide on the rest. Later changes to the source do not carry over until the next
 * call.
 */
#include "game/fx/MaterialDataCopy.h"

#include "engine/scene/Reflect.h"

void MaterialDataCopy::Reflect(eng::TypeBuilder<MaterialDataCopy>& t) {
    t.Base<eng::Behaviour>()
        .Field("sourceMaterial", &MaterialDataCopy::sourceMaterial)
        .Field("targetMaterials", &MaterialDataCopy::targetMaterials)
        .Field("copyUseLightMapFlag", &MaterialDataCopy::copyUseLightMapFlag)
        .Field("copyLightAdd", &MaterialDataCopy::copyLightAdd)
        .Field("copyShadowBoost", &MaterialDataCopy::copyShadowBoost)
        .Target("DoCopy", &MaterialDataCopy::DoCopy);
}

void MaterialDataCopy::DoCopy() {
    const eng::Material* source = sourceMaterial.get();
    if (!source) return;
    for (const auto& target : targetMaterials) {
        // An empty slot in the list is skipped and the remaining targets are still served.
        if (!target) continue;
        // Both materials are asked first, so a target without the property is left as it is.
        auto floatValue = [&](const char* name) {
            if (source->HasFloat(name) && target->HasFloat(name)) target->SetFloat(name, source->GetFloat(name));
        };
        auto colour = [&](const char* name) {
            if (source->HasColor(name) && target->HasColor(name)) target->SetColor(name, source->GetColor(name));
        };
        floatValue("_LightIntensity");
        for (const char* name : {"_LightColour0", "_LightColour1", "_LightColour2", "_LightColour3", "_ShadowColour",
                                 "_LightTint"})
            colour(name);
        if (copyShadowBoost) colour("_ShadowRamp");
        if (copyLightAdd) colour("_AmbientColour1");
        // Off by default, so targets normally keep their own light-map setting.
        if (copyUseLightMapFlag) floatValue("_UseLightMap");
    }
}

ENG_REGISTER_TYPE(MaterialDataCopy);
