/*
 * A blend is a countdown: StartBlend stores two colours and a length, and LateUpdate runs the
 * timer down and uses the fraction left as the weight of the start colour. The action targets
 * choose fixed stage pairs, so a blend starts from its stage colour and not from the colour on
 * screen.
 */
#include "game/nsided/NSidedBackground.h"

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Reflect.h"
#include "engine/time/Time.h"
#include "game/core/D.h"

void NSidedBackground::Reflect(eng::TypeBuilder<NSidedBackground>& t) {
    t.Base<eng::Behaviour>()
        .Field("targetMeshRenderer", &NSidedBackground::targetMeshRenderer)
        .Field("targetColorName", &NSidedBackground::targetColorName)
        .Field("colorA", &NSidedBackground::colorA)
        .Field("colorB", &NSidedBackground::colorB)
        .Field("colorC", &NSidedBackground::colorC)
        .Field("blendTimeB", &NSidedBackground::blendTimeB)
        .Field("blendTimeC", &NSidedBackground::blendTimeC)
        .Target("StartBlending_To_B", &NSidedBackground::StartBlending_To_B)
        .Target("StartBlending_To_C", &NSidedBackground::StartBlending_To_C)
        .Target("SetColorB_Immediate", &NSidedBackground::SetColorB_Immediate)
        .Target("SetColorC_Immediate", &NSidedBackground::SetColorC_Immediate);
}

// Without a material the timer still runs down, but each colour write is skipped.
void NSidedBackground::Start() {
    targetMaterial = targetMeshRenderer ? targetMeshRenderer->material() : nullptr;
    if (!targetMaterial)
        D::Error("NSidedBackground: no mesh renderer with a material is set; the background keeps its colour",
                 gameObject());
}

void NSidedBackground::StartBlend(eng::Color from, eng::Color to, float seconds) {
    srcColor = from;
    destColor = to;
    blendTimeTotal = blendTimer = seconds;
}

void NSidedBackground::SetImmediate(eng::Color color) {
    // Ends a running blend first, since the next LateUpdate would otherwise overwrite the colour
    // set here.
    blendTimer = 0.0f;
    if (targetMaterial) targetMaterial->SetColor(targetColorName, color);
}

void NSidedBackground::LateUpdate() {
    if (!(blendTimer > 0.0f)) return;
    blendTimer -= eng::Time::deltaTime();
    // A blend of no length has nothing left to run.
    const float t = blendTimeTotal > 0.0f ? eng::math::Clamp01(blendTimer / blendTimeTotal) : 0.0f;
    // With 1.25 of 5 seconds left, t is 0.25 and the colour is three quarters of the way to
    // destColor. When the timer passes zero the clamp gives t = 0, so the last write lands on
    // destColor before the updates stop.
    const eng::Vector4 c = destColor.ToVector() + (srcColor.ToVector() - destColor.ToVector()) * t;
    if (targetMaterial) targetMaterial->SetColor(targetColorName, {c.x, c.y, c.z, c.w});
}

ENG_REGISTER_TYPE(NSidedBackground);
