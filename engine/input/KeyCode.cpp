/*
 * Pairs key codes with their names in one table and serves both directions of lookup from it, as
 * well as the list of named keys. While the program's statics are initialized, the same table is
 * copied into the reflection entries for KeyCode, so names in data and names in code agree. The
 * table is built on first use and does not change afterwards.
 */
#include "engine/input/KeyCode.h"

#include <algorithm>
#include <cctype>

#include "engine/reflect/Enum.h"

namespace eng {

namespace {

struct KeyName {
    KeyCode key;
    const char* name;
};

// The table is a function-local static because s_keyEnumNames needs it during static
// initialization, before a plain global might be ready. Rows must stay in ascending code order,
// since AllKeyCodes passes that order on. A key without a row here has no name, cannot be found by
// its name and is missing from the reflection entries.
const std::vector<KeyName>& Names() {
    static const std::vector<KeyName> names = [] {
        std::vector<KeyName> v = {
            {KeyCode::Backspace, "Backspace"}, {KeyCode::Tab, "Tab"},
            {KeyCode::Return, "Return"},       {KeyCode::Escape, "Escape"},
            {KeyCode::Space, "Space"},         {KeyCode::Quote, "Quote"},
            {KeyCode::Comma, "Comma"},         {KeyCode::Minus, "Minus"},
            {KeyCode::Period, "Period"},       {KeyCode::Slash, "Slash"},
            {KeyCode::Alpha0, "Alpha0"},       {KeyCode::Alpha1, "Alpha1"},
            {KeyCode::Alpha2, "Alpha2"},       {KeyCode::Alpha3, "Alpha3"},
            {KeyCode::Alpha4, "Alpha4"},       {KeyCode::Alpha5, "Alpha5"},
            {KeyCode::Alpha6, "Alpha6"},       {KeyCode::Alpha7, "Alpha7"},
            {KeyCode::Alpha8, "Alpha8"},       {KeyCode::Alpha9, "Alpha9"},
            {KeyCode::Semicolon, "Semicolon"}, {KeyCode::Equals, "Equals"},
            {KeyCode::LeftBracket, "LeftBracket"}, {KeyCode::Backslash, "Backslash"},
            {KeyCode::RightBracket, "RightBracket"}, {KeyCode::BackQuote, "BackQuote"},
        };
        static const char* const letters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                              "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
        // Letter codes are consecutive from A = 97, so i = 2 gives 99, which is KeyCode::C.
        for (int i = 0; i < 26; ++i) v.push_back({static_cast<KeyCode>(static_cast<int>(KeyCode::A) + i), letters[i]});
        v.insert(v.end(), {
            {KeyCode::Delete, "Delete"},         {KeyCode::UpArrow, "UpArrow"},
            {KeyCode::DownArrow, "DownArrow"},   {KeyCode::RightArrow, "RightArrow"},
            {KeyCode::LeftArrow, "LeftArrow"},   {KeyCode::Insert, "Insert"},
            {KeyCode::Home, "Home"},             {KeyCode::End, "End"},
            {KeyCode::PageUp, "PageUp"},         {KeyCode::PageDown, "PageDown"},
            {KeyCode::F1, "F1"},   {KeyCode::F2, "F2"},   {KeyCode::F3, "F3"},   {KeyCode::F4, "F4"},
            {KeyCode::F5, "F5"},   {KeyCode::F6, "F6"},   {KeyCode::F7, "F7"},   {KeyCode::F8, "F8"},
            {KeyCode::F9, "F9"},   {KeyCode::F10, "F10"}, {KeyCode::F11, "F11"}, {KeyCode::F12, "F12"},
            {KeyCode::LeftShift, "LeftShift"},     {KeyCode::RightShift, "RightShift"},
            {KeyCode::LeftControl, "LeftControl"}, {KeyCode::RightControl, "RightControl"},
            {KeyCode::LeftAlt, "LeftAlt"},         {KeyCode::RightAlt, "RightAlt"},
            {KeyCode::KeypadEnter, "KeypadEnter"},
        });
        return v;
    }();
    return names;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower is undefined for negative values, which a plain char can hold, hence the
               // casts.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Level data may name keys too (a debug key on a component, say).
struct KeyEnumNames {
    KeyEnumNames() {
        auto& entries = EnumTable<KeyCode>::Entries();
        // Whatever the table held before is replaced, so the names below are its whole content.
        // None is added by hand because Names() has no row for it.
        entries.clear();
        entries.emplace_back("None", 0);
        for (const KeyName& k : Names()) entries.emplace_back(k.name, static_cast<long long>(k.key));
    }
};
const KeyEnumNames s_keyEnumNames;

} // namespace

// Linear search by code; None and Last have no row and give "".
std::string KeyCodeName(KeyCode key) {
    for (const KeyName& k : Names())
        if (k.key == key) return k.name;
    return "";
}

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
    for (const KeyName& k : Names())
        if (EqualsIgnoreCase(k.name, name)) return k.key;
    // Letters are already matched above, as "a" equals the row "A". A digit matches no row because
    // those are spelled "Alpha7", so its code is computed: "7" gives 48 + 7 = 55, KeyCode::Alpha7.
    if (name.size() == 1 && std::isdigit(static_cast<unsigned char>(name[0])))
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (name[0] - '0'));
    return std::nullopt;
}

const std::vector<KeyCode>& AllKeyCodes() {
    static const std::vector<KeyCode> all = [] {
        std::vector<KeyCode> v;
        for (const KeyName& k : Names()) v.push_back(k.key);
        return v;
    }();
    return all;
}

} // namespace eng
