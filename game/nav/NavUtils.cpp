/*
 * Sets a zone number or the active state on the brushes of an object and those below it. The Do
 * targets pass their own object to the static helpers, which ignore a null parent.
 */
#include "game/nav/NavUtils.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "game/nav/NavBrushComponent.h"

using namespace eng;

void NavUtils::SetZoneForChildren(GameObject* parent, int zone) {
    if (!parent) return;
    // Brushes on inactive objects are passed over and keep their old zone.
    for (NavBrushComponent* b : parent->GetComponentsInChildren<NavBrushComponent>(false)) b->zone = zone;
}

// The flag is both the state to set and the choice to search inactive objects. Only objects that
// carry a brush are switched, so an inactive parent without one stays inactive.
void NavUtils::EnableNavForChildren(GameObject* parent, bool enable) {
    if (!parent) return;
    // Brushes to enable are looked for below inactive objects too: those are
    // the ones a disable took away.
    for (NavBrushComponent* b : parent->GetComponentsInChildren<NavBrushComponent>(enable))
        b->gameObject()->SetActive(enable);
}

void NavUtils::DoSetZone() { SetZoneForChildren(gameObject(), newZone); }
void NavUtils::DoDisableNav() { EnableNavForChildren(gameObject(), false); }
void NavUtils::DoEnableNav() { EnableNavForChildren(gameObject(), true); }

void NavUtils::Reflect(TypeBuilder<NavUtils>& t) {
    t.Base<Behaviour>()
        .Field("newZone", &NavUtils::newZone)
        .Target("DoSetZone", &NavUtils::DoSetZone)
        .Target("DoDisableNav", &NavUtils::DoDisableNav)
        .Target("DoEnableNav", &NavUtils::DoEnableNav);
}
ENG_REGISTER_TYPE(NavUtils);
