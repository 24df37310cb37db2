/*
 * Carries sessions and events to the engine's analytics and sets up the attribution SDK. The
 * engine side opens in two stages: the user id is set at once, while data collection and events
 * wait for the service initialiser. The attribution side does its setup on the first session that
 * gets through its checks.
 */
#include "game/services/AnalyticsProviders.h"

#include "engine/platform/Application.h"
#include "engine/platform/SubscriptionService.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/core/StringExtensions.h"
#include "game/services/AttributionInAppEvents.h"
#include "game/services/AttributionSdk.h"
#include "game/services/CorvaneServiceInitialiser.h"
#include "game/services/EngineAnalytics.h"
#include "game/services/VelmoraSession.h"

std::string CorvaneAnalyticsProvider::FixEventName(const std::string& eventName) {
    return CorvaneCommon::StringExtensions::FixEventNameForCA(eventName);
}

void CorvaneAnalyticsProvider::StartSession(const std::string& id) {
    IEngineAnalytics* analytics = EngineAnalytics::Current();
    if (analytics) analytics->SetExternalUserId(id);
    // Once the services are ready, a later session, for example after Stop, restarts collection
    // without the initialiser.
    if (_corvaneServiceReady) {
        if (analytics) analytics->StartDataCollection();
        return;
    }
    // One initialiser for the run: a second session before it is ready waits on the same one.
    CorvaneServiceInitialiser* initialiser = nullptr;
    if (CorvaneServiceInitialiser::IsValid()) {
        initialiser = CorvaneServiceInitialiser::Instance();
    } else {
        eng::GameObject* object = eng::GameObject::Create("CorvaneServiceInitialiser");
        eng::DontDestroyOnLoad(object);
        initialiser = object->AddComponent<CorvaneServiceInitialiser>();
    }
    // The waiting callback holds only a weak pointer, so it does nothing once the provider is
    // gone. weak_from_this needs the provider to be owned by a shared_ptr, as the one made in
    // Analytics::Awake is.
    std::weak_ptr<CorvaneAnalyticsProvider> self = weak_from_this();
    initialiser->ReturnWhenReady([self] {
        auto provider = self.lock();
        // Two sessions begun before readiness leave two callbacks; the first sets the flag and the
        // second stops here.
        if (!provider || provider->_corvaneServiceReady) return;
        provider->_corvaneServiceReady = true;
        if (IEngineAnalytics* a = EngineAnalytics::Current()) a->StartDataCollection();
    });
}

void CorvaneAnalyticsProvider::Stop() {
    if (IEngineAnalytics* analytics = EngineAnalytics::Current()) analytics->StopDataCollection();
}

void CorvaneAnalyticsProvider::LogEvent(const std::string& name) {
    IEngineAnalytics* analytics = EngineAnalytics::Current();
    if (_corvaneServiceReady && analytics && !name.empty()) analytics->RecordEvent(FixEventName(name), {});
}

// The values "3", "level", "x" give one parameter, level = 3. Testing k + 1 against the size also
// copes with an empty list, where size() - 1 would wrap around.
void CorvaneAnalyticsProvider::LogEventWithVars(const std::string& name, const std::vector<std::string>& vars) {
    IEngineAnalytics* analytics = EngineAnalytics::Current();
    if (!_corvaneServiceReady || !analytics) return;
    AnalyticsParameters parameters;
    // Pairs of value, then name; a last value without a name is left out.
    for (std::size_t k = 0; k + 1 < vars.size(); k += 2) parameters.emplace_back(FixEventName(vars[k + 1]), vars[k]);
    analytics->RecordEvent(FixEventName(name), parameters);
}

void CorvaneAnalyticsProvider::LogPivotEventWithVars(const std::string& name, const std::string& paramName,
                                                     const std::string& paramValue) {
    // The value goes first, to match the pair order that LogEventWithVars reads.
    LogEventWithVars(name, {paramValue, paramName});
}

void AttributionProvider::StartSession(const std::string& userId) {
    if (userId.empty()) return;
    eng::ISubscriptionService* subscription = eng::SubscriptionService::Current();
    // The subscription service can hold attribution back only on Android with a Velmora session
    // present; elsewhere its answer is not asked for.
    if (eng::Application::platform() == eng::RuntimePlatform::Android && VelmoraSession::Current() && subscription &&
        !subscription->ShouldEnablePlayerAttribution())
        return;
    IAttributionSdk* sdk = AttributionSdk::Current();
    if (!sdk) return;
    // Later sessions only change the user id; Init and Start are not repeated.
    if (isInitialised) {
        sdk->SetCustomerUserId(userId);
        return;
    }
    const AttributionSettings settings = AttributionSettings::Load();
    sdk->Init(settings.devKey, settings.appId);
    // The id is set before Start, so the SDK already has it when it begins.
    sdk->SetCustomerUserId(userId);
    sdk->Start();
    AttributionInAppEvents::CreateGameObject();
    // Set last, so a setup step that throws leaves the flag false and the next session tries
    // again.
    isInitialised = true;
}
