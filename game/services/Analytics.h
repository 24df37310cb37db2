#pragma once
// The static analytics facade: every call goes to each registered provider
// in list order. A provider that throws is logged and the others are still
// told. With no provider registered nothing happens.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "game/levelnames/LevelName.h"
#include "game/services/AnalyticsProvider.h"

namespace eng { template <class T> class TypeBuilder; }

class Analytics : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<Analytics>& t);

    // The providers, in the order they were added; never de-duplicated.
    static std::vector<std::shared_ptr<AnalyticsProvider>>& analyticsProviders();

    static void LogEvent(const std::string& name);
    static void LogPivotEventWithVars(const std::string& name, const std::string& paramName, const std::string& paramValue);
    // Progress telemetry of a completion, sent before the level is marked
    // completed: checkpoint 10 x (isExpansion) + chapterNumber, both from the catalogue (19 for
    // Windmill_blue); Zen first reports the game completed, Prelude the
    // tutorial completed.
    static void LogLevelCompletedVelmora(LevelName levelName, int chapterNumber, bool isExpansion);
    // A new game starts, then the first-time experience.
    static void LogVelmoraFirstTimeUserExperienceStart();
    // The first-time experience's step 1 "PreludeCompleted", then its end.
    static void LogTutorialCompleted();
    // Starts every provider's session for the player.
    static void StartAnalyticsForVelmora(const std::string& playerId);
    static void Stop();

    // Registers the game's providers, the engine analytics first and the
    // attribution second, once for the run.
    void Awake() override;
};
