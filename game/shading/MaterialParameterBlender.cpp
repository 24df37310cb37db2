/*
 * Start settles once whether the shadow colour takes part. Blend, reached from LateUpdate or
 * BlendNow, reads the lightning first, then mixes the two sources and writes the sums into the
 * instantiator's copy. The sources themselves are only read, so they can serve other blenders too.
 */
#include "game/shading/MaterialParameterBlender.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "game/core/D.h"
#include "game/fx/MaterialInstantiator.h"
#include "game/movers/AutoInterp.h"
#include "game/shading/ILightningSource.h"

namespace {

eng::Color ToColor(eng::Vector4 v) { return {v.x, v.y, v.z, v.w}; }

} // namespace

void MaterialParameterBlender::Reflect(eng::TypeBuilder<MaterialParameterBlender>& t) {
    t.Base<eng::Behaviour>()
        .Field("targetMaterialInstantiator", &MaterialParameterBlender::targetMaterialInstantiator)
        .Field("sourceA", &MaterialParameterBlender::sourceA)
        .Field("sourceB", &MaterialParameterBlender::sourceB)
        .Field("interp", &MaterialParameterBlender::interp)
        .Field("lightning", &MaterialParameterBlender::lightning)
        .Field("lightningInterp", &MaterialParameterBlender::lightningInterp)
        .Target("BlendNow", &MaterialParameterBlender::BlendNow);
}

void MaterialParameterBlender::Start() {
    const eng::Material* copy =
        targetMaterialInstantiator ? targetMaterialInstantiator->instantiatedMaterial().get() : nullptr;
    // Any missing material leaves this false, and Blend then never touches the shadow colour. It
    // is not worked out again, so materials set later are judged by this answer.
    hasShadowColor = copy && sourceA && sourceB && copy->HasColor("_ShadowColour") &&
                     sourceA->HasColor("_ShadowColour") && sourceB->HasColor("_ShadowColour");
    // A component of the wrong kind is reported once here; Blend just passes over it each frame.
    if (lightning && !dynamic_cast<ILightningSource*>(lightning.get()))
        D::Error("MaterialParameterBlender", gameObject()->name(), "was given a lightning that has no lightning material",
                 gameObject());
}

void MaterialParameterBlender::Blend() {
    // The copy is fetched on each call, so Blend writes to whichever one the instantiator holds
    // now.
    eng::Material* copy =
        targetMaterialInstantiator ? targetMaterialInstantiator->instantiatedMaterial().get() : nullptr;
    if (!copy || !sourceA || !sourceB || !interp) return;

    if (lightningInterp)
        if (auto* source = dynamic_cast<ILightningSource*>(lightning.get()))
            if (std::shared_ptr<eng::Material> flash = source->lightningMaterial()) {
                // Unlike t below, this strength is not held to 0..1, so 2 doubles the flash
                // colours.
                const float k = lightningInterp->interpAmount;
                _lightningColor0 = flash->GetColor("_LightColour0").ToVector() * k;
                _lightningColor1 = flash->GetColor("_LightColour1").ToVector() * k;
                _lightningColor2 = flash->GetColor("_LightColour2").ToVector() * k;
            }

    const float t = eng::math::Clamp01(interp->interpAmount);
    auto blend = [&](const char* name) {
        const eng::Vector4 a = sourceA->GetColor(name).ToVector(), b = sourceB->GetColor(name).ToVector();
        // With 0.2 in sourceA, 0.6 in sourceB and t at 0.25, the channel becomes 0.3.
        return a + (b - a) * t; // per channel, alpha included
    };
    // The flash is added after the mix, so its strength does not depend on t. The fourth light and
    // the ambient colour take none of it.
    copy->SetColor("_LightColour0", ToColor(blend("_LightColour0") + _lightningColor0));
    copy->SetColor("_LightColour1", ToColor(blend("_LightColour1") + _lightningColor1));
    copy->SetColor("_LightColour2", ToColor(blend("_LightColour2") + _lightningColor2));
    copy->SetColor("_LightColour3", ToColor(blend("_LightColour3")));
    copy->SetColor("_AmbientColour1", ToColor(blend("_AmbientColour1")));
    if (hasShadowColor) copy->SetColor("_ShadowColour", ToColor(blend("_ShadowColour")));
}

ENG_REGISTER_TYPE(MaterialParameterBlender);
