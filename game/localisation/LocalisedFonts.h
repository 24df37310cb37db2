#pragma once
// The font set and size factor of one language, set in the scenes. Fonts are
// named as text meshes name them: "" is the runtime's default font, any other
// name a file under the fonts folder or a path. The English record names the
// default fonts that the other records replace.
#include <string>
#include <string_view>
#include <vector>

#include "game/localisation/DeviceLanguage.h"

namespace eng { template <class T> class TypeBuilder; }

struct LocalisedFonts {
    DeviceLanguage language = DeviceLanguage::English;
    std::string serifFont;
    std::string sansSerifFont;
    std::string storytellerFont;
    // Factor on the font size of text widgets in this language.
    float scale = 1.0f;
    // Whether title texts also take this record's fonts and scale.
    bool localiseTitles = false;

    static void Reflect(eng::TypeBuilder<LocalisedFonts>& t);

    // The project's records, used by scenes that give none: the "fonts"
    // list of a JSON resource. Empty, with an error logged, when it is
    // missing or malformed.
    static constexpr const char* kProjectFontsName = "LocalisedFonts";
    static std::vector<LocalisedFonts> LoadList(std::string_view resourceName = kProjectFontsName);
};
