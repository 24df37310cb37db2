#pragma once
// The game's answer to the profile session: a change of player fades to
// black, wipes the previous player's progress, syncs the new player's saves
// and loads the first level again; a new player id starts the analytics
// session; the profile's preferred language becomes the player's stored
// language ("VelmraLanguage", per player).
//
// A change of player reported while the launcher is still signing in waits
// until the launch has signed in (the reset needs the user data it sets up,
// and would otherwise drop the launch's own sync); the listener then reloads
// the game in the launcher's stead.
#include <memory>
#include <string>

#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"
#include "game/localisation/DeviceLanguage.h"
#include "game/velmora/VelmoraProfileHandler.h"

namespace eng { template <class T> class TypeBuilder; }
class LocalisationSettings;
class TriggerableActionSequence;

namespace CorvaneCommon::VelmoraGames {

class QLVelmoraProfileChangeListener : public eng::Behaviour, public IVelmoraProfileChangeReceiver {
public:
    static void Reflect(eng::TypeBuilder<QLVelmoraProfileChangeListener>& t);
    static constexpr const char* kLanguageKey = "VelmraLanguage";

    // The settings asset's languages; loaded by name when the scene gives none.
    std::shared_ptr<const LocalisationSettings> _localisationSettings;

    void ProfileChanged(const std::string& playerId, const std::string& previousPlayerId) override;
    void StartAnalytics(const std::string& playerId) override;
    void StopAnalytics() override {}
    void ProfileLocaleChanged(const std::string& languageCode) override;

    // The language a profile's language code stands for in this edition.
    DeviceLanguage LanguageFor(const std::string& languageCode) const;

    // True from a change of player until its first level load has started.
    static bool SwitchInProgress();

    eng::Routine FadeToBlackAndReset(eng::Ref<TriggerableActionSequence> sequence);

    void Start() override;
    void OnDestroy() override;

private:
    eng::Routine LoadFirstScene();
};

} // namespace CorvaneCommon::VelmoraGames
