#pragma once
// The player's anniversary party setting, stored per player (1 on, also when
// absent; 0 off).
// Stand-in: only the stored setting; the settings page's party controls and
// their toggle come with the settings page.
class AnniversarySettings {
public:
    static constexpr const char* partyModeKey = "partyModeKey";
    static inline bool partyMode = true;

    static void LoadSettings();
};
