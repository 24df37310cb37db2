/*
 * Hands the string table and font records set on a scene component to the shared manager when the
 * component awakes, leaving the choice of language to the manager.
 */
#include "game/localisation/LocalisationLoader.h"

#include "engine/scene/Reflect.h"
#include "game/localisation/LocalisationManager.h"

void LocalisationLoader::Awake() { LocalisationManager::Instance().LoadStringTable(localisedStrings, localisedFonts); }

void LocalisationLoader::Reflect(eng::TypeBuilder<LocalisationLoader>& t) {
    t.Base<eng::Behaviour>()
        .Field("localisedStrings", &LocalisationLoader::localisedStrings)
        .Field("localisedFonts", &LocalisationLoader::localisedFonts);
}
ENG_REGISTER_TYPE(LocalisationLoader);
