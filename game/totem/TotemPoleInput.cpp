#include "game/totem/TotemPoleInput.h"

#include "engine/scene/Reflect.h"
#include "game/totem/TotemPole.h"

void TotemPoleInput::Reflect(eng::TypeBuilder<TotemPoleInput>& t) {
    t.Base<Dragger>().Field("totem", &TotemPoleInput::totem);
}

eng::GameObject* TotemPoleInput::targetObject() { return totem ? totem->gameObject() : nullptr; }

void TotemPoleInput::CancelDrag() {
    if (dragging()) Snap();
    _dragging = false;
    _snapping = false;
    if (TotemPole* walker = totem.get()) walker->Stop();
}

ENG_REGISTER_TYPE(TotemPoleInput);
