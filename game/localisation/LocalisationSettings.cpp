/*
 * Describes the settings' fields to the reflection layer and decodes a JSON resource into them.
 * Loading by name goes through eng::Resources, with the traits at the end supplying the step from
 * file to object. A loaded asset is handed out as const.
 */
#include "game/localisation/LocalisationSettings.h"

#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Resources.h"
#include "game/core/D.h"

void LanguageData::Reflect(eng::TypeBuilder<LanguageData>& t) {
    t.Field("language", &LanguageData::language)
        .Field("displayName", &LanguageData::displayName)
        .Field("languageTag", &LanguageData::languageTag)
        .Field("systemLanguage", &LanguageData::systemLanguage);
}

void LocalisationSettings::Reflect(eng::TypeBuilder<LocalisationSettings>& t) {
    t.Field("main", &LocalisationSettings::main)
        .Field("velmora", &LocalisationSettings::velmora)
        .Field("allLanguageMappings", &LocalisationSettings::allLanguageMappings);
}

// The pointer refers into allLanguageMappings, so it is valid only while these settings live and
// that list is unchanged. Callers must handle null for a language without a record.
const LanguageData* LocalisationSettings::GetLanguageData(DeviceLanguage language) const {
    for (const LanguageData& data : allLanguageMappings)
        if (data.language == language) return &data;
    return nullptr;
}

std::shared_ptr<const LocalisationSettings> LocalisationSettings::Load(std::string_view name) {
    return eng::Resources::Load<LocalisationSettings>(name);
}

std::shared_ptr<LocalisationSettings> eng::ResourceTraits<LocalisationSettings>::Load(const std::filesystem::path& file,
                                                                                    const std::string& name) {
    auto asset = eng::ResourceTraits<eng::JsonAsset>::Load(file, name);
    if (!asset) return nullptr;
    auto settings = std::make_shared<LocalisationSettings>();
    // Decoding errors end here as a logged message and a null result, so a half-filled settings
    // object is never returned.
    try {
        eng::FromJson(asset->json, *settings);
    } catch (const std::exception& e) {
        D::Error("KESTROW_COMMON: localisation settings", name, "cannot be read:", e.what());
        return nullptr;
    }
    return settings;
}
