#include "game/localisation/LocalisedFonts.h"

#include "engine/reflect/TypeBuilder.h"

void LocalisedFonts::Reflect(eng::TypeBuilder<LocalisedFonts>& t) {
    t.Field("language", &LocalisedFonts::language)
        .Field("serifFont", &LocalisedFonts::serifFont)
        .Field("sansSerifFont", &LocalisedFonts::sansSerifFont)
        .Field("storytellerFont", &LocalisedFonts::storytellerFont)
        .Field("scale", &LocalisedFonts::scale)
        .Field("localiseTitles", &LocalisedFonts::localiseTitles);
}
