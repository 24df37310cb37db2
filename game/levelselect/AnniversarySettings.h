#pragma once
// The party setting on the settings page: a toggle on touch layouts, a
// drop-down on desktop ones (entry 0 on, 1 off), stored for the player as
// "partyModeKey" (1 on, also when absent; 0 off). Outside the event's
// dates both controls are hidden and their row closes up.
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }

class AnniversaryDateChecker;
class UIDropdown;
class UILayout;
class UIToggleButton;

class AnniversarySettings : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<AnniversarySettings>& t);

    static constexpr const char* partyModeKey = "partyModeKey";
    // The setting for the whole run.
    static bool partyMode;

    eng::Ref<UILayout> partyButtonLayout;
    eng::Ref<UILayout> pcPartyLayout;
    eng::Ref<UIDropdown> pcPartyDropdown;
    eng::Ref<AnniversaryDateChecker> anniversaryDateChecker;

    static void LoadSettings();
    // Called by the settings page when it builds its content.
    void Init();
    void OnDestroy() override;

    // ---- action targets (the same under fast-forward) ----
    void RefreshButtons();
    void ToggleParty();

    UIToggleButton* partyButton() const { return _partyButton.get(); }

private:
    void OnDropdownValue(int value);

    eng::Ref<UIToggleButton> _partyButton;
    int _dropdownListener = 0;
};
