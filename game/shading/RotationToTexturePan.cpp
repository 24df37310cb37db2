/*
 * Start fetches the renderer's material once, and LateUpdate sets its offset from the current
 * angle rather than adding to the last one, so no error builds up.
 */
#include "game/shading/RotationToTexturePan.h"

#include "engine/scene/Reflect.h"
#include "game/pieces/Rotatable.h"

void RotationToTexturePan::Reflect(eng::TypeBuilder<RotationToTexturePan>& t) {
    t.Base<eng::Behaviour>()
        .Field("rotator", &RotationToTexturePan::rotator)
        .Field("factor", &RotationToTexturePan::factor)
        .Field("rend", &RotationToTexturePan::rend);
}

void RotationToTexturePan::Start() {
    if (rend) _instancedMat = rend->material();
}

void RotationToTexturePan::LateUpdate() {
    if (!_instancedMat || !rotator) return;
    // A factor of 0 would pan by infinity; the texture then stays where it is.
    if (factor == 0.0f) return;
    // With a factor of 90, an angle of 45 gives 0.5 and a full turn gives 4.
    _instancedMat->SetTextureOffset("_MainTex", {rotator->currentAngle() / factor, 0.0f});
}

ENG_REGISTER_TYPE(RotationToTexturePan);
