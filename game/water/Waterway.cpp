/*
 * Start looks for a Renderer on its own object when none was set, so a renderer chosen in level
 * data is kept.
 */
#include "game/water/Waterway.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "game/water/WaterSection.h"

void Waterway::Reflect(eng::TypeBuilder<Waterway>& t) {
    t.Base<eng::Behaviour>()
        .Field("waterSection", &Waterway::waterSection)
        .Field("waterRenderer", &Waterway::waterRenderer);
}

void Waterway::Start() {
    if (!waterRenderer) waterRenderer = GetComponent<eng::Renderer>();
}

ENG_REGISTER_TYPE(Waterway);
