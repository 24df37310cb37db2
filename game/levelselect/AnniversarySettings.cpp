/*
 * Keeps one static party flag in step with the player's stored preference, two alternative
 * controls and the level select's decorations. Init loads the flag, hides the controls when the
 * date check fails, pushes the flag into them and then subscribes to the drop-down. A drop-down
 * change travels as text through the listener to OnDropdownValue, which calls ToggleParty only
 * when the choice differs from the flag. ToggleParty saves the new value and passes it on to the
 * decorations.
 */
#include "game/levelselect/AnniversarySettings.h"

#include <charconv>
#include <string>

#include "engine/core/Reset.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/core/D.h"
#include "game/levels/UserDataController.h"
#include "game/levelselect/AnniversaryDateChecker.h"
#include "game/levelselect/AnniversaryLevelSelectLogic.h"
#include "game/ui/UIAxialLayout.h"
#include "game/ui/UILayout.h"
#include "game/widgets/UIDropdown.h"
#include "game/widgets/UIToggleButton.h"

bool AnniversarySettings::partyMode = true;

namespace {
// The flag is static and outlives any one settings object, so the reset callback restores the same
// default as its initializer.
const eng::ResetRegistration s_reset(100, [] { AnniversarySettings::partyMode = true; });
} // namespace

void AnniversarySettings::Reflect(eng::TypeBuilder<AnniversarySettings>& t) {
    t.Base<eng::Behaviour>()
        .Field("partyButtonLayout", &AnniversarySettings::partyButtonLayout)
        .Field("pcPartyLayout", &AnniversarySettings::pcPartyLayout)
        .Field("pcPartyDropdown", &AnniversarySettings::pcPartyDropdown)
        .Field("anniversaryDateChecker", &AnniversarySettings::anniversaryDateChecker)
        .Target("RefreshButtons", &AnniversarySettings::RefreshButtons)
        .Target("ToggleParty", &AnniversarySettings::ToggleParty);
}

void AnniversarySettings::LoadSettings() {
    // Any stored number other than 1 reads as off.
    partyMode = UserDataController::GetUserLocalPrefsInt(partyModeKey, 1) == 1;
}

void AnniversarySettings::Init() {
    if (UILayout* row = partyButtonLayout.get()) _partyButton = row->gameObject()->GetComponentInChildren<UIToggleButton>(true);
    LoadSettings();
    const AnniversaryDateChecker* checker = anniversaryDateChecker.get();
    // Without a checker the controls stay as they are. A failed check hides them but leaves the
    // loaded partyMode unchanged.
    if (checker && !checker->CheckDateInRange()) {
        if (UILayout* row = partyButtonLayout.get()) {
            row->gameObject()->SetActive(false);
            // The row closes up without the hidden control.
            if (eng::Transform* parent = row->transform()->parent())
                if (auto* linear = parent->gameObject()->GetComponent<UILinearLayout>()) linear->SetEnabled(false);
        }
        if (UILayout* pc = pcPartyLayout.get()) pc->gameObject()->SetActive(false);
    }
    // Comes before the subscription below, so on the first Init the SetValue in here cannot reach
    // OnDropdownValue.
    RefreshButtons();
    // A nonzero id means already subscribed, so calling Init again adds no second listener.
    if (UIDropdown* dropdown = pcPartyDropdown.get(); dropdown && !_dropdownListener) {
        _dropdownListener = dropdown->onValueChanged.AddListener([self = eng::Ref<AnniversarySettings>(this)](
                                                                     const std::optional<std::string>& value) {
            AnniversarySettings* settings = self.get();
            if (!settings) return;
            int v = -1;
            const std::string text = value.value_or("");
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
            // The whole text must be a number: "1" gives 1, while "" fails to parse and "1x" stops
            // short of the end, so both are reported and leave the setting alone.
            if (ec != std::errc() || end != text.data() + text.size()) {
                D::Error("Party setting: the drop-down gave", text, "which is no entry number");
                return;
            }
            settings->OnDropdownValue(v);
        });
    }
}

void AnniversarySettings::OnDestroy() {
    if (UIDropdown* dropdown = pcPartyDropdown.get(); dropdown && _dropdownListener)
        dropdown->onValueChanged.RemoveListener(_dropdownListener);
    // Zero marks "not subscribed", the state Init tests for.
    _dropdownListener = 0;
}

void AnniversarySettings::OnDropdownValue(int value) {
    // Entry 0 means on, any other number off. With partyMode true, 0 changes nothing and 1
    // toggles, so a value that merely echoes the current state cannot flip it back.
    if (partyMode != (value == 0)) ToggleParty();
}

void AnniversarySettings::RefreshButtons() {
    if (UIToggleButton* toggle = _partyButton.get(); toggle && toggle->isActiveAndEnabled()) toggle->SetSelected(partyMode);
    if (UIDropdown* dropdown = pcPartyDropdown.get()) dropdown->SetValue(partyMode ? 0 : 1);
}

void AnniversarySettings::ToggleParty() {
    partyMode = !partyMode;
    UserDataController::SetUserLocalPrefsInt(partyModeKey, partyMode ? 1 : 0);
    UserDataController::SaveLocalPrefs();
    // The level select's decorations follow at once, without their party sequence.
    if (auto* decorations = eng::FindObjectOfType<AnniversaryLevelSelectLogic>())
        decorations->SetAnniversaryGameObjetsActve(partyMode, false);
}

ENG_REGISTER_TYPE(AnniversarySettings);
