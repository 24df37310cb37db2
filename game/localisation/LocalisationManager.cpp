/*
 * Turns a CSV table into a map from ids to one language's texts, and a list of font records into a
 * map from default fonts to that language's fonts. A load settles the language, then the assets,
 * then fills both maps, which the lookups read. Changing the language repeats the load with the
 * kept asset and records, stores the choice and then calls the receivers. A reset destroys the
 * single instance and the next Instance() call builds a new one, so references must not be held
 * across a reset.
 */
#include "game/localisation/LocalisationManager.h"

#include <memory>

#include "engine/core/Reset.h"
#include "engine/reflect/Enum.h"
#include "game/core/D.h"
#include "game/levels/LevelManager.h"
#include "game/levels/UserDataController.h"
#include "game/localisation/CSVReader.h"

namespace {
std::unique_ptr<LocalisationManager>& Slot() {
    static std::unique_ptr<LocalisationManager> instance;
    return instance;
}
const eng::ResetRegistration s_reset(100, [] { Slot().reset(); });

// The catalogue sits below this library; level names reach the table through it.
const bool s_levelNames = [] {
    // Instance() is fetched inside the lambda at each call, so the hook keeps working after a
    // reset has replaced the manager.
    LevelManager::SetLocaliser([](const std::string& key) { return LocalisationManager::Instance().LocaliseString(key); });
    return true;
}();

// The result is a view into the caller's text, which must outlive it. For " French\r" first is 1
// and last is 6, giving 6 - 1 + 1 = 6 characters.
std::string_view Trim(std::string_view text) {
    const char* space = " \t\r\n\f\v";
    auto first = text.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    auto last = text.find_last_not_of(space);
    return text.substr(first, last - first + 1);
}
} // namespace

// ---- receivers ------------------------------------------------------------------------

void LanguageChangedEvent::Add(eng::Component* owner, Handler handler) {
    Receiver r;
    // Records that an owner was named, since an emptied reference alone looks the same as a
    // receiver added without one.
    r.owned = owner != nullptr;
    r.owner = owner;
    r.handler = std::move(handler);
    _receivers.push_back(std::move(r));
}

void LanguageChangedEvent::Remove(const eng::Component* owner) {
    for (auto it = _receivers.rbegin(); it != _receivers.rend(); ++it)
        if (it->owned && it->owner == owner) {
            // The search runs backwards, so the owner's newest receiver goes. base() lies one past
            // the reverse iterator's element; for a match on the last of three,
            // std::next(it).base() is index 2.
            _receivers.erase(std::next(it).base());
            return;
        }
}

void LanguageChangedEvent::Invoke(DeviceLanguage language) {
    // Forget receivers whose component is gone, then call a copy so that
    // handlers may add or remove receivers.
    std::erase_if(_receivers, [](const Receiver& r) { return r.owned && !r.owner; });
    const std::vector<Receiver> receivers = _receivers;
    // The owner is tested again because an earlier handler may have destroyed it. Receivers added
    // by a handler wait for the next change.
    for (const Receiver& r : receivers)
        if (!r.owned || r.owner) r.handler(language);
}

// ---- manager --------------------------------------------------------------------------

LocalisationManager& LocalisationManager::Instance() {
    if (!Slot()) Slot().reset(new LocalisationManager());
    return *Slot();
}

LocalisationManager::LocalisationManager() {
    for (DeviceLanguage language : eng::EnumTable<DeviceLanguage>::Values())
        _languageNameLookup.emplace(GetLanguageString(language), language);
}

std::string LocalisationManager::GetLanguageString(DeviceLanguage language) {
    return std::string(Trim(eng::EnumTable<DeviceLanguage>::Name(language).value_or("")));
}

std::optional<DeviceLanguage> LocalisationManager::LanguageFromName(std::string_view name) const {
    auto it = _languageNameLookup.find(std::string(Trim(name)));
    if (it == _languageNameLookup.end()) return std::nullopt;
    return it->second;
}

std::optional<DeviceLanguage> LocalisationManager::StoredLanguage(const char* key) const {
    if (!UserDataController::HasLocalUserPrefsKey(key)) return std::nullopt;
    // Stored choices are exact value names; anything else is ignored.
    auto it = _languageNameLookup.find(UserDataController::GetUserLocalPrefsString(key));
    if (it == _languageNameLookup.end()) return std::nullopt;
    return it->second;
}

// Each source overwrites the one before, and a missing or unknown stored name leaves the earlier
// result. A French device with a stored profile of "German" and no explicit choice gives German.
DeviceLanguage LocalisationManager::ChooseLanguage() const {
    DeviceLanguage language = DeviceLanguageSource::GetDeviceLanguage();
    if (auto profile = StoredLanguage(VELMORA_LANGUAGE)) language = *profile;
    if (auto chosen = StoredLanguage(LANGUAGE)) language = *chosen;
    return language;
}

void LocalisationManager::LoadStringTable(const eng::Asset<eng::TextAsset>& stringTable,
                                          const std::vector<LocalisedFonts>& fontOverrides) {
    LoadStringTable(stringTable, ChooseLanguage(), fontOverrides);
}

void LocalisationManager::LoadStringTable(const eng::Asset<eng::TextAsset>& stringTable, DeviceLanguage language,
                                          const std::vector<LocalisedFonts>& fontOverrides) {
    // An empty table is read again even for the current language, so a load that gave no texts can
    // be repeated. On this return the passed table and fonts are ignored.
    if (!_stringTable.empty() && language == _currentLanguage) return;
    _stringTableTextAsset = stringTable;
    if (!_stringTableTextAsset && eng::Resources::Locate(kProjectTableName))
        _stringTableTextAsset = eng::Asset<eng::TextAsset>::Load(kProjectTableName);
    // The conditional yields a new vector, so a caller may pass _fontOverrides itself, as
    // SetAndSaveCurrentLanguage does.
    _fontOverrides = fontOverrides.empty() ? LocalisedFonts::LoadList() : fontOverrides;
    _currentLanguage = language;
    _loaded = true;
    if (!_stringTableTextAsset) D::Error("KESTROW_COMMON: no string table to load; texts show their keys");
    ReadTable(_stringTableTextAsset.get(), language);
    MapFonts(language);
}

// Column 0 holds the ids, column 1 is not read and column 2 is the fallback, provided its header
// names a language. Columns run left to right: with English in column 2, French in column 3 and
// French wanted, "Play" is stored first and "Jouer" replaces it, while an empty French cell leaves
// "Play".
void LocalisationManager::ReadTable(const eng::TextAsset* asset, DeviceLanguage language) {
    CSVReader::Test();
    CSVReader reader;
    reader.LoadFromTextAsset(asset);
    // A new language starts from an empty table, so an id without a text in
    // it falls back to column 2 rather than keeping the old language's text.
    _stringTable.clear();
    _languages.clear();
    _stringTable.reserve(static_cast<std::size_t>(reader.RowCount()));
    if (reader.RowCount() == 0) return;
    const int headerCells = reader.GetRowElementCount(0);
    // With fewer than two cells, headerCells - 2 would be negative and wrap to a huge size in the
    // assign below.
    if (headerCells < 2) {
        D::Error("KESTROW_COMMON: string table header has", headerCells, "cell(s); no language columns read");
        return;
    }
    // Five header cells give three slots, with column 4 in slot 2. A column with a blank or
    // unknown header keeps English, so later slots stay aligned with their columns.
    _languages.assign(static_cast<std::size_t>(headerCells - 2), DeviceLanguage::English);
    for (int c = 2; c < headerCells; ++c) {
        const std::string_view header = Trim(reader.GetRowElement(0, c));
        if (header.empty()) continue;
        auto columnLanguage = LanguageFromName(header);
        if (!columnLanguage) {
            D::Error("KESTROW_COMMON: string table column", c, "header", std::string(header),
                     "names no language; column skipped");
            continue;
        }
        _languages[static_cast<std::size_t>(c - 2)] = *columnLanguage;
        if (c != 2 && *columnLanguage != language) continue;
        for (int r = 1; r < reader.RowCount(); ++r) {
            if (reader.GetRowElementCount(r) <= c) {
                // A blank line is no row of texts; only a short row with an id is worth a word.
                if (reader.GetRowElementCount(r) > 1 || !reader.GetRowElement(r, 0).empty())
                    D::Error("KESTROW_COMMON: string table row", r, "has", reader.GetRowElementCount(r),
                             "cell(s); its text in column", c, "skipped");
                continue;
            }
            const std::string_view text = reader.GetRowElement(r, c);
            if (text.empty()) continue;
            const std::string_view id = reader.GetRowElement(r, 0);
            std::string key;
            // The three extra characters are "$(" and ")": id "play" becomes "$(play)", the form a
            // lookup must pass. When a column repeats an id, its last non-empty text wins.
            key.reserve(id.size() + 3);
            key.append("$(").append(id).push_back(')');
            _stringTable.insert_or_assign(std::move(key), std::string(text));
        }
    }
}

// Without a record for the language the English one stands in. Both pointers refer into
// _fontOverrides, which must not change during this call. If a language has several records, the
// last is used.
void LocalisationManager::MapFonts(DeviceLanguage language) {
    const LocalisedFonts* defaults = nullptr;
    const LocalisedFonts* match = nullptr;
    for (const LocalisedFonts& record : _fontOverrides) {
        if (record.language == DeviceLanguage::English) defaults = &record;
        if (record.language == language) match = &record;
    }
    const LocalisedFonts* chosen = match ? match : defaults;
    if (defaults) {
        auto map = [&](const std::string& from, const std::string& to, const char* kind) {
            if (from.empty()) {
                D::Error("KESTROW_COMMON: the English font record names no", kind, "font; that kind is not mapped");
                return;
            }
            // Mapping a font to itself matters after a change of language: it overwrites the
            // replacement that the previous language left in the map.
            SetLocalisedFont(from, to.empty() ? from : to);
        };
        map(defaults->storytellerFont, chosen->storytellerFont, "storyteller");
        map(defaults->sansSerifFont, chosen->sansSerifFont, "sans-serif");
        map(defaults->serifFont, chosen->serifFont, "serif");
    }
    _fontInfo = chosen ? std::optional<LocalisedFonts>(*chosen) : std::nullopt;
}

// The choice is stored even when the language stays the same, so one that came from the device
// becomes explicit. Receivers are called last, when the new texts and fonts can already be looked
// up.
void LocalisationManager::SetAndSaveCurrentLanguage(DeviceLanguage language) {
    if (!_loaded)
        D::Error("KESTROW_COMMON: language set to", GetLanguageString(language),
                 "before any string table was loaded; texts show their keys until a scene loads one");
    const DeviceLanguage previous = _currentLanguage;
    LoadStringTable(_stringTableTextAsset, language, _fontOverrides);
    UserDataController::SetUserLocalPrefsString(LANGUAGE, GetLanguageString(language));
    UserDataController::SaveLocalPrefs();
    if (language != previous) _onLanguageChanged.Invoke(_currentLanguage);
}

std::string LocalisationManager::LocaliseString(const std::string& text) const {
    auto it = _stringTable.find(text);
    return it == _stringTable.end() ? text : it->second;
}

std::optional<std::string> LocalisationManager::GetStringWithKey(const std::string& key) const {
    auto it = _stringTable.find(key);
    if (it == _stringTable.end()) return std::nullopt;
    return it->second;
}

std::string LocalisationManager::LocaliseFont(const std::string& font) const {
    auto it = _fontMap.find(font);
    return it == _fontMap.end() ? font : it->second;
}

void LocalisationManager::SetLocalisedFont(const std::string& defaultFont, const std::string& localisedFont) {
    _fontMap[defaultFont] = localisedFont;
}

std::optional<LocalisedFonts> LocalisationManager::GetOverrideFromLanguage(DeviceLanguage language) const {
    for (const LocalisedFonts& record : _fontOverrides)
        if (record.language == language) return record;
    return defaultFontInfo();
}

std::optional<LocalisedFonts> LocalisationManager::defaultFontInfo() const {
    if (_fontOverrides.empty()) return std::nullopt;
    return _fontOverrides.front();
}
