/*
 * Describes a font record's fields to the reflection layer and reads the project's list of records
 * from JSON. Callers get either the whole list or an empty one, and no decoding error derived from
 * std::exception reaches them.
 */
#include "game/localisation/LocalisedFonts.h"

#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Resources.h"
#include "game/core/D.h"

void LocalisedFonts::Reflect(eng::TypeBuilder<LocalisedFonts>& t) {
    t.Field("language", &LocalisedFonts::language)
        .Field("serifFont", &LocalisedFonts::serifFont)
        .Field("sansSerifFont", &LocalisedFonts::sansSerifFont)
        .Field("storytellerFont", &LocalisedFonts::storytellerFont)
        .Field("scale", &LocalisedFonts::scale)
        .Field("localiseTitles", &LocalisedFonts::localiseTitles);
}

std::vector<LocalisedFonts> LocalisedFonts::LoadList(std::string_view resourceName) {
    std::vector<LocalisedFonts> list;
    auto asset = eng::Resources::Load<eng::JsonAsset>(resourceName);
    if (!asset) return list;
    try {
        // Throwing here sends a wrongly shaped file through the same handler as a record that
        // fails to decode.
        if (!asset->json.is_object() || !asset->json.contains("fonts")) throw std::runtime_error("no \"fonts\" list");
        eng::FromJson(asset->json["fonts"], list);
    } catch (const std::exception& e) {
        D::Error("KESTROW_COMMON: font records", std::string(resourceName), "cannot be read:", e.what());
        // Decoding may have filled some records before it failed; a partial list could lack the
        // English one that font mapping starts from.
        list.clear();
    }
    return list;
}
