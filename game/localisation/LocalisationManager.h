#pragma once
// The process-wide holder of the string table and fonts of the current
// language. It chooses the language when a scene starts (the explicit choice,
// then the profile's, then the device's), reads the table for it and maps the
// default fonts to the language's fonts. Main thread only.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Resources.h"
#include "game/localisation/DeviceLanguage.h"
#include "game/localisation/LocalisedFonts.h"

// Receivers of a language change. A receiver that names a component is
// skipped (and forgotten) once that component is destroyed.
class LanguageChangedEvent {
public:
    using Handler = std::function<void(DeviceLanguage)>;
    void Add(eng::Component* owner, Handler handler);
    void Remove(const eng::Component* owner);
    void Invoke(DeviceLanguage language);
    std::size_t count() const { return _receivers.size(); }

private:
    struct Receiver {
        bool owned = false;
        eng::Ref<eng::Component> owner;
        Handler handler;
    };
    std::vector<Receiver> _receivers;
};

class LocalisationManager {
public:
    static constexpr const char* VELMORA_LANGUAGE = "VelmraLanguage";
    static constexpr const char* LANGUAGE = "language";
    // The game's one string table, used by scenes that name none.
    static constexpr const char* kProjectTableName = "Localisation";

    static LocalisationManager& Instance();

    // Chooses the language and loads for it. A scene that names no table
    // or no font records gets the project's (kProjectTableName and
    // LocalisedFonts::kProjectFontsName).
    void LoadStringTable(const eng::Asset<eng::TextAsset>& stringTable, const std::vector<LocalisedFonts>& fontOverrides);
    // Loads for the given language; nothing when the table is filled and the language is current.
    void LoadStringTable(const eng::Asset<eng::TextAsset>& stringTable, DeviceLanguage language,
                         const std::vector<LocalisedFonts>& fontOverrides);
    void LoadStringTableWithLanguage(const eng::Asset<eng::TextAsset>& stringTable, DeviceLanguage language,
                                     const std::vector<LocalisedFonts>& fontOverrides) {
        LoadStringTable(stringTable, language, fontOverrides);
    }
    // The player's choice: loads for it, stores it for the player and raises
    // onLanguageChanged when it differs from the current language.
    void SetAndSaveCurrentLanguage(DeviceLanguage language);

    // The language the stored choices and the device give (step one of a load).
    DeviceLanguage ChooseLanguage() const;

    // The text for the whole input as a key, or the input itself.
    std::string LocaliseString(const std::string& text) const;
    std::optional<std::string> GetStringWithKey(const std::string& key) const;
    // The mapped font of the current language, or the font itself.
    std::string LocaliseFont(const std::string& font) const;
    void SetLocalisedFont(const std::string& defaultFont, const std::string& localisedFont);

    // The first stored record for the language, else defaultFontInfo.
    std::optional<LocalisedFonts> GetOverrideFromLanguage(DeviceLanguage language) const;
    // The first record of the stored font list; nothing before a load or for an empty list.
    std::optional<LocalisedFonts> defaultFontInfo() const;

    const std::optional<LocalisedFonts>& fontInfo() const { return _fontInfo; }
    DeviceLanguage currentLanguage() const { return _currentLanguage; }
    const std::vector<DeviceLanguage>& languages() const { return _languages; }
    LanguageChangedEvent& onLanguageChanged() { return _onLanguageChanged; }
    const eng::Asset<eng::TextAsset>& stringTableTextAsset() const { return _stringTableTextAsset; }
    std::size_t entryCount() const { return _stringTable.size(); }

    static std::string GetLanguageString(DeviceLanguage language);
    // The language a value name denotes exactly (after trimming), or nothing.
    std::optional<DeviceLanguage> LanguageFromName(std::string_view name) const;
    void Clear() { _stringTable.clear(); }

private:
    LocalisationManager();
    void ReadTable(const eng::TextAsset* asset, DeviceLanguage language);
    void MapFonts(DeviceLanguage language);
    std::optional<DeviceLanguage> StoredLanguage(const char* key) const;

    std::map<std::string, std::string> _fontMap;
    DeviceLanguage _currentLanguage = DeviceLanguage::English;
    std::optional<LocalisedFonts> _fontInfo;
    std::vector<DeviceLanguage> _languages;
    std::unordered_map<std::string, std::string> _stringTable;
    LanguageChangedEvent _onLanguageChanged;
    eng::Asset<eng::TextAsset> _stringTableTextAsset;
    std::vector<LocalisedFonts> _fontOverrides;
    std::unordered_map<std::string, DeviceLanguage> _languageNameLookup;
    bool _loaded = false;
};
