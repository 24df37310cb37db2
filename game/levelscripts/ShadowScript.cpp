/*
 * Copies the parent's x and z with y set to 0: a parent at (3, 7, 2) gives (3, 0, 2). Without a
 * parent the object stays put.
 */
#include "game/levelscripts/ShadowScript.h"

#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"

void ShadowScript::Reflect(eng::TypeBuilder<ShadowScript>& t) { t.Base<eng::Behaviour>(); }

void ShadowScript::LateUpdate() {
    if (const eng::Transform* parent = transform()->parent()) {
        const eng::Vector3 above = parent->position();
        transform()->SetPosition({above.x, 0.0f, above.z});
    }
}

ENG_REGISTER_TYPE(ShadowScript);
