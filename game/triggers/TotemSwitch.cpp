/*
 * Looks up the totem's last valid brush at each DoTrigger call and starts the matching sequence;
 * nothing is remembered, so repeated calls start it again.
 */
#include "game/triggers/TotemSwitch.h"

#include "engine/scene/Reflect.h"
#include "game/nav/NavBrushComponent.h"
#include "game/totem/TotemPole.h"
#include "game/triggers/GuardedSequenceStart.h"

void TotemSwitch::Reflect(eng::TypeBuilder<TotemSwitch>& t) {
    t.Base<eng::Behaviour>()
        .Field("totem", &TotemSwitch::totem)
        .Field("brushes", &TotemSwitch::brushes)
        .Field("onActions", &TotemSwitch::onActions)
        .Field("offActions", &TotemSwitch::offActions)
        .Target("DoTrigger", &TotemSwitch::DoTrigger);
}

bool TotemSwitch::IsOn() const {
    TotemPole* walker = totem.get();
    NavBrushComponent* standing = walker ? walker->lastValidBrush() : nullptr;
    // Needed before the loop: an empty entry in the list is also null and would otherwise match a
    // totem without a brush, giving on.
    if (!standing) return false;
    for (const auto& brush : brushes)
        if (brush.get() == standing) return true;
    return false;
}

void TotemSwitch::DoTrigger() { GuardedSequenceStart::Start(*this, IsOn() ? onActions : offActions, "DistanceSwitch "); }

ENG_REGISTER_TYPE(TotemSwitch);
