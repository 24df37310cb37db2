/*
 * Resolves a layer name to its index each time the action target fires, and moves the object only
 * when both object and name are valid.
 */
#include "game/actions/LayerChanger.h"

#include "engine/scene/Project.h"
#include "engine/scene/Reflect.h"
#include "game/core/D.h"

void LayerChanger::Reflect(eng::TypeBuilder<LayerChanger>& t) {
    t.Base<eng::Behaviour>()
        .Field("target", &LayerChanger::target)
        .Field("newLayerName", &LayerChanger::newLayerName)
        .Target("Change", &LayerChanger::Change);
}

void LayerChanger::Change() {
    if (!target) {
        D::Error("LayerChanger: no target to move to layer \"" + newLayerName + "\"", this);
        return;
    }
    const int layer = eng::Project::NameToLayer(newLayerName);
    // A negative index means the name is unknown, so it must not reach SetLayer.
    if (layer < 0) {
        D::Error("LayerChanger: there is no layer named \"" + newLayerName + "\"", this);
        return;
    }
    target->SetLayer(layer);
}

ENG_REGISTER_TYPE(LayerChanger);
