#pragma once
// The retention and engagement events the game measures itself and sends to
// the attribution service: the login, third- and seventh-day regular play,
// one engagement event a day, cumulative play time at fixed minute marks and
// the tutorial's completion. Its counters live in the device settings store
// under "af_" keys, written when the game loses focus. Days are UTC days,
// read from a clock tests can replace.
#include <functional>
#include <string>

#include "game/core/Service.h"
#include "game/services/AttributionSdk.h"

namespace eng { template <class T> class TypeBuilder; }

class AttributionInAppEvents : public Service<AttributionInAppEvents> {
public:
    static void Reflect(eng::TypeBuilder<AttributionInAppEvents>& t);

    static constexpr const char* afLogin = "af_login";
    static constexpr const char* DATE_FORMAT = "MM/dd/yyyy";
    static constexpr const char* TimeStampKey = "af_timeStamp";
    static constexpr const char* RegularDaysKey = "af_regularDays";
    static constexpr const char* RegularDaysCountKey = "af_regularDaysCount";
    static constexpr const char* CumulativeSessionTime = "af_cumulativeSessionTime";
    static constexpr float maxEngagementTime = 60.0f;
    static constexpr int MaxCumulativeSessionTimeInMinutes = 60;
    static constexpr double kDay = 24.0 * 60 * 60;

    // UTC seconds since 1970; the system clock unless replaced (null restores it).
    static void SetClock(std::function<double()> utcSeconds);
    static double Now();

    static AttributionInAppEvents* CreateGameObject();

    void SendTutorialCompleteEvent();
    void CheckRegularDaysEvent() { CheckRegularDaysEvent(Now(), false); }
    void CheckRegularDaysEvent(double today, bool test);
    static bool IsSameDayAsToday(double date, double today);
    static bool IsYesterdayConsecutiveDay(double date, double today);
    void SendCumulativeTimeEvent();

    // "MM/dd/yyyy" of a moment's UTC day, and the midnight of such a text (none when it does not parse).
    static std::string FormatDate(double utcSeconds);
    static std::optional<double> ParseDate(const std::string& text);

    int regularDaysCount() const { return _regularDaysCount; }
    float cumulativeTime() const { return _cumulativeTime; }

    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override { OnApplicationFocus(!paused); }
    void OnApplicationFocus(bool focused);

private:
    void Send(const std::string& name, const AttributionValues& values = {});
    double LoadDate(const char* key, double fallback) const;

    double _savedEngagementDate = 0;
    bool _doneSetup = false;
    float _engagementTimeElapsed = 0;
    float _cumulativeTime = 0;
    int _lastSentCumulativeTime = 0;
    int _regularDaysCount = 0;
    double _savedRegularDate = 0;
};
