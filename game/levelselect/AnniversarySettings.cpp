#include "game/levelselect/AnniversarySettings.h"

#include "engine/core/Reset.h"
#include "game/levels/UserDataController.h"

namespace {
const eng::ResetRegistration s_reset(100, [] { AnniversarySettings::partyMode = true; });
}

void AnniversarySettings::LoadSettings() {
    partyMode = UserDataController::GetUserLocalPrefsInt(partyModeKey, 1) == 1;
}
