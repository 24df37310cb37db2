/*
 * Compares the crow's world height with a threshold in LateUpdate and switches a set of renderers
 * when the answer changes.
 */
#include "game/finale/InsideBox_CrowClip.h"

#include "engine/render/Renderer.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"

void InsideBox_CrowClip::Reflect(eng::TypeBuilder<InsideBox_CrowClip>& t) {
    t.Base<eng::Behaviour>()
        .Field("renderers", &InsideBox_CrowClip::renderers)
        .Field("crow", &InsideBox_CrowClip::crow)
        .Field("clipTheshold", &InsideBox_CrowClip::clipTheshold)
        .Field("visible", &InsideBox_CrowClip::visible);
}

void InsideBox_CrowClip::LateUpdate() {
    if (!crow) return;
    const bool show = crow->position().y > clipTheshold;
    // The flag has to match the renderers' real state at the start: with the default false, a crow
    // that begins low causes no write.
    if (show == visible) return;
    for (const auto& renderer : renderers)
        if (renderer) renderer->SetEnabled(show);
    visible = show;
}

ENG_REGISTER_TYPE(InsideBox_CrowClip);
