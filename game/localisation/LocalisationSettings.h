#pragma once
// The languages an edition offers and how each is named and tagged: a
// settings asset loaded by name ("LocalisationSettings" unless told).
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/SystemLanguage.h"
#include "engine/scene/Resources.h"
#include "game/localisation/DeviceLanguage.h"

namespace eng { template <class T> class TypeBuilder; }

struct LanguageData {
    DeviceLanguage language = DeviceLanguage::English;
    // The language's own name, as the language page shows it.
    std::string displayName;
    // The code the subscription profile reports for it, compared exactly.
    std::string languageTag;
    eng::SystemLanguage systemLanguage = eng::SystemLanguage::English;

    static void Reflect(eng::TypeBuilder<LanguageData>& t);
};

class LocalisationSettings {
public:
    static constexpr const char* kResourceName = "LocalisationSettings";

    std::vector<DeviceLanguage> main;
    // The languages offered in this edition, in page order.
    std::vector<DeviceLanguage> velmora;
    std::vector<LanguageData> allLanguageMappings;

    const std::vector<DeviceLanguage>& SupportedLanguages() const { return velmora; }
    // The first record for the language, or null.
    const LanguageData* GetLanguageData(DeviceLanguage language) const;

    // The asset of that name; null, with an error logged, when it is missing or malformed.
    static std::shared_ptr<const LocalisationSettings> Load(std::string_view name = kResourceName);

    static void Reflect(eng::TypeBuilder<LocalisationSettings>& t);
};

// Scene fields name the settings as a resource ({"asset": name}).
template <>
struct eng::ResourceTraits<LocalisationSettings> {
    static std::shared_ptr<LocalisationSettings> Load(const std::filesystem::path& file, const std::string& name);
    static constexpr bool fromTemplates = false;
};
