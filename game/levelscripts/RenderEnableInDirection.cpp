/*
 * Collects the renderers once in Start, then switches them all together each frame by the sign of
 * one dot product.
 */
#include "game/levelscripts/RenderEnableInDirection.h"

#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"

void RenderEnableInDirection::Reflect(eng::TypeBuilder<RenderEnableInDirection>& t) {
    t.Base<eng::Behaviour>().Field("direction", &RenderEnableInDirection::direction);
}

void RenderEnableInDirection::Start() {
    _renderers.clear();
    for (eng::Renderer* r : gameObject()->GetComponentsInChildren<eng::Renderer>()) _renderers.emplace_back(r);
}

void RenderEnableInDirection::LateUpdate() {
    // Only the sign counts, so direction needs no unit length, and exactly side-on counts as not
    // facing. With the default direction, a forward of (0, 0, -1) gives 1 and shows; (0, 0, 1)
    // gives -1 and hides.
    const bool facing = eng::math::Dot(transform()->forward(), direction) > 0.0f;
    for (const auto& r : _renderers)
        if (r) r->SetEnabled(facing);
}

ENG_REGISTER_TYPE(RenderEnableInDirection);
