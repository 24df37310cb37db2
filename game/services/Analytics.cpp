/*
 * Fans analytics calls out to a provider list shared by the whole run, and sends progress and
 * first-time milestones straight to VelmoraTelemetry instead. Awake fills the list, and calls made
 * before that reach no provider. The attribution event for the tutorial goes a third way, through
 * AttributionInAppEvents.
 */
#include "game/services/Analytics.h"

#include <exception>

#include "engine/core/Reset.h"
#include "engine/reflect/Enum.h"
#include "engine/scene/Reflect.h"
#include "game/core/D.h"
#include "game/services/AnalyticsProviders.h"
#include "game/services/AttributionInAppEvents.h"
#include "game/services/VelmoraTelemetry.h"

namespace {
// Emptying the list lets the next Awake add both providers afresh.
const eng::ResetRegistration s_reset(100, [] { Analytics::analyticsProviders().clear(); });

template <class F>
void ForEachProvider(F&& f) {
    // A provider may add providers while it is called; the list is walked by index.
    auto& providers = Analytics::analyticsProviders();
    // The size is read again on each step, so a provider added during the pass is called in that
    // same pass.
    for (std::size_t i = 0; i < providers.size(); ++i) {
        // The copied pointer keeps the provider alive and reachable even if the call makes the
        // vector reallocate.
        std::shared_ptr<AnalyticsProvider> provider = providers[i];
        if (!provider) continue;
        // One provider failing must not silence the others.
        try {
            f(*provider);
        } catch (const std::exception& e) {
            D::Error("An analytics provider failed:", e.what());
        } catch (...) {
            D::Error("An analytics provider failed");
        }
    }
}
} // namespace

void Analytics::Reflect(eng::TypeBuilder<Analytics>& t) { t.Base<eng::Behaviour>(); }

std::vector<std::shared_ptr<AnalyticsProvider>>& Analytics::analyticsProviders() {
    static std::vector<std::shared_ptr<AnalyticsProvider>> providers;
    return providers;
}

void Analytics::LogEvent(const std::string& name) {
    ForEachProvider([&](AnalyticsProvider& p) { p.LogEvent(name); });
}

void Analytics::LogPivotEventWithVars(const std::string& name, const std::string& paramName, const std::string& paramValue) {
    ForEachProvider([&](AnalyticsProvider& p) { p.LogPivotEventWithVars(name, paramName, paramValue); });
}

void Analytics::LogLevelCompletedVelmora(LevelName levelName, int chapterNumber, bool isExpansion) {
    // Chapter 4 gives 4 in the base game and 14 in the expansion; Windmill_blue gives 19 whatever
    // its chapter.
    const int number = levelName == LevelName::Windmill_blue ? 19 : 10 * (isExpansion ? 1 : 0) + chapterNumber;
    if (levelName == LevelName::Zen) VelmoraTelemetry::LogGameCompleted();
    // The tutorial's end is reported before the Prelude's own checkpoint, which follows below like
    // that of any other level.
    if (levelName == LevelName::Prelude) LogTutorialCompleted();
    VelmoraTelemetry::LogProgressCheckpointComplete(number, eng::EnumName(levelName) + "_Completed", "LEVEL", "");
}

void Analytics::LogVelmoraFirstTimeUserExperienceStart() {
    VelmoraTelemetry::LogNewGameStarted();
    VelmoraTelemetry::LogFirstTimeUserExperienceStarted();
}

// The telemetry calls are unconditional, but the attribution event needs the object that
// AttributionProvider::StartSession creates, so it is skipped when no such session has been set
// up.
void Analytics::LogTutorialCompleted() {
    VelmoraTelemetry::LogFirstTimeUserExperienceStepCompleted(1, "PreludeCompleted");
    VelmoraTelemetry::LogFirstTimeUserExperienceCompleted();
    if (AttributionInAppEvents::IsValid()) AttributionInAppEvents::Instance()->SendTutorialCompleteEvent();
}

void Analytics::StartAnalyticsForVelmora(const std::string& playerId) {
    ForEachProvider([&](AnalyticsProvider& p) { p.StartSession(playerId); });
}

void Analytics::Stop() {
    ForEachProvider([](AnalyticsProvider& p) { p.Stop(); });
}

// Finding the first provider type is enough to stop, because the two are added together.
void Analytics::Awake() {
    // The providers are the run's, not the component's: a second Analytics
    // (another scene's) adds none, so no event is counted twice.
    for (const auto& provider : analyticsProviders())
        if (std::dynamic_pointer_cast<CorvaneAnalyticsProvider>(provider)) return;
    analyticsProviders().push_back(std::make_shared<CorvaneAnalyticsProvider>());
    analyticsProviders().push_back(std::make_shared<AttributionProvider>());
}

ENG_REGISTER_TYPE(Analytics);
