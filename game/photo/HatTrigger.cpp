/*
 * Decides once, on waking, whether the hat can be triggered at all, and guards later requests by
 * the object's active state.
 */
#include "game/photo/HatTrigger.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "game/levelselect/AnniversaryDateChecker.h"
#include "game/levelselect/AnniversarySettings.h"

void HatTrigger::Reflect(eng::TypeBuilder<HatTrigger>& t) {
    t.Base<ProximityTrigger>().Field("anniversaryDateChecker", &HatTrigger::anniversaryDateChecker);
}

void HatTrigger::Awake() {
    ProximityTrigger::Awake();
    // Without a date checker the event counts as over.
    const AnniversaryDateChecker* checker = anniversaryDateChecker.get();
    const bool inRange = checker && checker->CheckDateInRange();
    // Loaded before the test below reads partyMode.
    AnniversarySettings::LoadSettings();
    if (!inRange || !AnniversarySettings::partyMode) gameObject()->SetActive(false);
}

void HatTrigger::Trigger() {
    // An inactive parent blocks the request too, not just this object's own switch.
    if (gameObject()->activeInHierarchy()) ProximityTrigger::Trigger();
}

ENG_REGISTER_TYPE(HatTrigger);
