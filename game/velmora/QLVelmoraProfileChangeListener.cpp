/*
 * Carries a change of player from the profile handler's notification through a fade, a reset and a
 * save sync to a new first load. Each accepted change raises s_switching, and it is lowered where
 * the chain ends: at an early exit of the reset routine, in the sync's callback when the listener
 * is gone, or in LoadFirstScene. Language changes take a separate path, which maps the code to an
 * offered language and stores its enum name for the player.
 */
#include "game/velmora/QLVelmoraProfileChangeListener.h"

#include <algorithm>

#include "engine/core/Reset.h"
#include "engine/reflect/Enum.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/store/SettingsStore.h"
#include "game/actions/TriggerableActionSequence.h"
#include "game/checkpoints/LevelProgress.h"
#include "game/cloud/CloudService.h"
#include "game/cloud/ISaveSlotSystem.h"
#include "game/levels/UserDataController.h"
#include "game/localisation/LocalisationSettings.h"
#include "game/prefs/SharedPlayerPrefs.h"
#include "game/scene/GameScene.h"
#include "game/services/Analytics.h"
#include "game/startup/GameStartLogic.h"
#include "game/velmora/LanguageMapping.h"
#include "game/velmora/VelmoraLauncher.h"

namespace CorvaneCommon::VelmoraGames {

using CorvaneCommon::Cloud::CloudService;
using CorvaneCommon::Cloud::ResultCode;

namespace {
// A count rather than a flag, because a second change can arrive while the first is still fading
// or syncing.
int s_switching = 0;
const eng::ResetRegistration s_reset(100, [] { s_switching = 0; });

DeviceLanguage VariantLanguage(SpecialLanguageCase variant) {
    switch (variant) {
    case SpecialLanguageCase::SpanishLatam: return DeviceLanguage::SpanishLatam;
    case SpecialLanguageCase::EuropeanSpanishOrCastilian: return DeviceLanguage::Spanish;
    case SpecialLanguageCase::PortugalPortuguese: return DeviceLanguage::Portuguese;
    case SpecialLanguageCase::BrazilianPortuguese: return DeviceLanguage::BrazilianPortuguese;
    // The edition offers one written Chinese for both codes.
    case SpecialLanguageCase::SimplifiedChinese:
    case SpecialLanguageCase::TraditionalChinese: return DeviceLanguage::ChineseTraditional;
    case SpecialLanguageCase::FrenchFrance:
    case SpecialLanguageCase::FrenchCanadian: return DeviceLanguage::French;
    // NoVariant and the English variants all come out as English.
    default: return DeviceLanguage::English;
    }
}
} // namespace

void QLVelmoraProfileChangeListener::Reflect(eng::TypeBuilder<QLVelmoraProfileChangeListener>& t) {
    t.Base<eng::Behaviour>();
}

bool QLVelmoraProfileChangeListener::SwitchInProgress() { return s_switching > 0; }

void QLVelmoraProfileChangeListener::Start() {
    if (!_localisationSettings) _localisationSettings = LocalisationSettings::Load();
    if (VelmoraProfileHandler* handler = VelmoraProfileHandler::Instance()) handler->AddProfileChangeReceiver(this);
}

void QLVelmoraProfileChangeListener::OnDestroy() {
    if (VelmoraProfileHandler::IsValid()) VelmoraProfileHandler::Instance()->RemoveProfileChangeReceiver(this);
}

void QLVelmoraProfileChangeListener::ProfileChanged(const std::string& playerId, const std::string& previousPlayerId) {
    if (playerId == previousPlayerId) return;
    eng::Ref<TriggerableActionSequence> sequence;
    if (GameScene* scene = GameScene::instance())
        if (eng::GameObject* fade = scene->GetSingleton("FadeToBlack"))
            sequence = fade->GetComponent<TriggerableActionSequence>();
    // Raised before the routine starts, so SwitchInProgress already holds while the routine waits
    // for the launcher.
    ++s_switching;
    StartRoutine(FadeToBlackAndReset(sequence));
}

eng::Routine QLVelmoraProfileChangeListener::FadeToBlackAndReset(eng::Ref<TriggerableActionSequence> sequence) {
    // The launch's sign-in first: the reset needs its user data and must not drop its sync.
    while (VelmoraLauncher::LaunchInProgress()) co_yield eng::NextFrame{};
    if (GameScene* scene = GameScene::instance())
        if (SceneEventHandler* input = scene->GetEventHandler(SceneEvent::DisableInput)) input->Send();
    // Waits for the fade to finish so that the wipe happens behind it. Without a fade object the
    // reset follows directly.
    if (sequence) co_yield sequence->RunSequence();

    if (!CloudService::IsValid()) {
        --s_switching;
        co_return;
    }
    CloudService* cloud = CloudService::Instance();
    // The previous player's state is wiped before the sync starts, so that nothing the sync brings
    // in is erased afterwards.
    cloud->ResetAndReinitialise();
    UserDataController::Instance().ResetLevelManagerProgress();
    // The reset's "None" is no choice of the new player's: left in the device
    // store it would win over the level their synced saves name.
    eng::SettingsStore::DeleteKey(UserDataController::LastPlayedLevelKey);
    SharedPlayerPrefs::Reset();
    // The sync may answer after this object is destroyed, so the callback keeps a Ref it can test
    // instead of using a bare this.
    eng::Ref<QLVelmoraProfileChangeListener> self(this);
    auto* slots = cloud->GetSaveSlots();
    if (!slots) {
        --s_switching;
        co_return;
    }
    slots->SyncSlots([self](ResultCode, const std::vector<std::string>&) {
        // The result code is not looked at: a failed sync also goes on to load the user data and
        // the first scene.
        SharedPlayerPrefs::Sync();
        UserDataController::Instance().Load();
        if (self) self->StartRoutine(self->LoadFirstScene());
        else --s_switching;
    });
}

eng::Routine QLVelmoraProfileChangeListener::LoadFirstScene() {
    // Lowered before the yield, so the switch does not stay open for the length of the load.
    --s_switching;
    co_yield GameStartLogic::StartLoadAfterAFrame();
    if (VelmoraProfileHandler::IsValid() && LevelProgress::GetLastCheckpointLevel() != LevelName::None)
        VelmoraProfileHandler::Instance()->HideVelmoraAccessButton(3);
}

void QLVelmoraProfileChangeListener::StartAnalytics(const std::string& playerId) {
    Analytics::StartAnalyticsForVelmora(playerId);
}

DeviceLanguage QLVelmoraProfileChangeListener::LanguageFor(const std::string& languageCode) const {
    std::optional<DeviceLanguage> language;
    if (_localisationSettings)
        for (const LanguageData& data : _localisationSettings->allLanguageMappings)
            if (data.languageTag == languageCode) {
                language = data.language;
                break;
            }
    // Reached only when no settings entry has exactly this tag, letter case included; an entry
    // takes precedence over the built-in rules.
    if (!language) language = VariantLanguage(LanguageMapping::CheckVariant(languageCode));
    const auto& offered = _localisationSettings ? _localisationSettings->velmora : std::vector<DeviceLanguage>{};
    // A language the edition does not list becomes English: "fr-CA" without an entry maps to
    // French, which stays only if the list has it. Without settings the list is empty, so the
    // answer is English.
    if (std::find(offered.begin(), offered.end(), *language) == offered.end()) return DeviceLanguage::English;
    return *language;
}

void QLVelmoraProfileChangeListener::ProfileLocaleChanged(const std::string& languageCode) {
    std::string name = eng::EnumName(LanguageFor(languageCode));
    name.erase(0, name.find_first_not_of(" \t"));
    // For a name of blanks only, the erase above removes everything, and npos + 1 wraps to 0 here,
    // which is a valid position in an empty string.
    name.erase(name.find_last_not_of(" \t") + 1);
    UserDataController::SetUserLocalPrefsString(kLanguageKey, name);
}

ENG_REGISTER_TYPE_AS(QLVelmoraProfileChangeListener, "QLVelmoraProfileChangeListener");

} // namespace CorvaneCommon::VelmoraGames
