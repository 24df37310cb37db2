#include "game/localisation/LocalisedFonts.h"

#include "engine/reflect/TypeBuilder.h"

void LocalisedFonts::Reflect(eng::TypeBuilder<LocalisedFonts>&) {}
