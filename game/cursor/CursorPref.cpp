/*
 * Turns a JSON file into a cursor look by laying the values found over the struct's defaults. Load
 * parses the file and hands the result to FromJson, which reads tints and numbers through two
 * small readers. Text that does not parse gives null, while parsed JSON of the wrong shape still
 * gives a usable pref.
 */
#include "game/cursor/CursorPref.h"

#include <fstream>

#include "engine/core/Log.h"

std::shared_ptr<CursorPref> CursorPref::FromJson(const nlohmann::ordered_json& j, const std::string& name) {
    auto pref = std::make_shared<CursorPref>();
    pref->name = name;
    if (!j.is_object()) {
        eng::Log::Error("CursorPref " + name + " is not a record; the default look is used");
        return pref;
    }
    auto number = [&](const char* key, float& into) {
        // Checked first because operator[] on a const JSON object must not be given an absent key;
        // the default stays, unlogged.
        if (!j.contains(key)) return;
        if (j[key].is_number()) into = j[key].get<float>();
        else eng::Log::Error(std::string("CursorPref ") + name + ": \"" + key + "\" is not a number");
    };
    auto colour = [&](const char* key, eng::Color& into) {
        if (!j.contains(key)) return;
        const auto& v = j[key];
        bool ok = v.is_array() && (v.size() == 3 || v.size() == 4);
        // ok can only go from true to false here, so looping over a value that is not an array
        // cannot make it acceptable.
        for (const auto& c : v) ok = ok && c.is_number();
        if (!ok) {
            eng::Log::Error(std::string("CursorPref ") + name + ": \"" + key + "\" is not a colour [r, g, b, a]");
            return;
        }
        // Three components mean opaque: [1, 0, 0] becomes red with alpha 1.
        into = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() == 4 ? v[3].get<float>() : 1.0f};
    };
    colour("cursorColourEnabled", pref->cursorColourEnabled);
    colour("dropShadowColourEnabled", pref->dropShadowColourEnabled);
    number("fillSpeed", pref->fillSpeed);
    number("scaleSpeed", pref->scaleSpeed);
    number("minFill", pref->minFill);
    number("maxFill", pref->maxFill);
    number("minSize", pref->minSize);
    number("maxSize", pref->maxSize);
    number("clickedSize", pref->clickedSize);
    number("clickedSizeInputDisabled", pref->clickedSizeInputDisabled);
    return pref;
}

std::shared_ptr<CursorPref> eng::ResourceTraits<CursorPref>::Load(const std::filesystem::path& file, const std::string& name) {
    std::ifstream in(file);
    auto j = nlohmann::ordered_json::parse(in, nullptr, false);
    if (j.is_discarded()) {
        eng::Log::Error("CursorPref " + file.string() + " is not valid JSON");
        return nullptr;
    }
    return CursorPref::FromJson(j, name);
}
