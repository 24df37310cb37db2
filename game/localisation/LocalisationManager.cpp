#include "game/localisation/LocalisationManager.h"

#include <memory>

#include "engine/core/Reset.h"

namespace {
std::unique_ptr<LocalisationManager>& Slot() {
    static std::unique_ptr<LocalisationManager> instance;
    return instance;
}
const eng::ResetRegistration s_reset(100, [] { Slot().reset(); });
} // namespace

LocalisationManager& LocalisationManager::Instance() {
    if (!Slot()) Slot().reset(new LocalisationManager());
    return *Slot();
}

void LocalisationManager::LoadStringTable(const eng::Asset<eng::TextAsset>& stringTable,
                                          const std::vector<LocalisedFonts>& fontOverrides) {
    _stringTableTextAsset = stringTable;
    _fontOverrides = fontOverrides;
}
