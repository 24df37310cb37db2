#pragma once
// The process-wide holder of the string table and fonts of the current language.
#include <vector>

#include "engine/scene/Resources.h"
#include "game/localisation/LocalisedFonts.h"

// Stand-in: created on first use; LoadStringTable keeps the table and the
// font list it was given without reading them.
class LocalisationManager {
public:
    static LocalisationManager& Instance();

    void LoadStringTable(const eng::Asset<eng::TextAsset>& stringTable, const std::vector<LocalisedFonts>& fontOverrides);

    const eng::Asset<eng::TextAsset>& stringTableTextAsset() const { return _stringTableTextAsset; }

private:
    LocalisationManager() = default;

    eng::Asset<eng::TextAsset> _stringTableTextAsset;
    std::vector<LocalisedFonts> _fontOverrides;
};
