/*
 * Counts play time and days and turns them into named events for the current attribution SDK.
 * Start loads the saved dates, day count and play time, and only then do Update and the focus
 * handler act. Update adds unscaled frame time and tests the engagement day and the minute marks;
 * losing focus writes the counters back, and gaining it checks the day count again. Dates are
 * exact moments in memory but are stored as a day, so after a reload they stand at midnight UTC.
 */
#include "game/services/AttributionInAppEvents.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/scene/Reflect.h"
#include "engine/store/SettingsStore.h"
#include "engine/time/Time.h"
#include "game/services/VelmoraSession.h"

namespace {
std::function<double()>& utcClock() {
    static std::function<double()> c;
    return c;
}
const eng::ResetRegistration s_reset(100, [] { utcClock() = nullptr; });

constexpr int kMarks[] = {2, 5, 10, 15, 20, 25, 30, 40, 50, 60};
} // namespace

void AttributionInAppEvents::Reflect(eng::TypeBuilder<AttributionInAppEvents>& t) { t.Base<eng::Behaviour>(); }

void AttributionInAppEvents::SetClock(std::function<double()> utcSeconds) { utcClock() = std::move(utcSeconds); }

double AttributionInAppEvents::Now() {
    if (utcClock()) return utcClock()();
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

AttributionInAppEvents* AttributionInAppEvents::CreateGameObject() {
    // An existing instance is returned, since two of them would each count the time and write the
    // same keys.
    if (IsValid()) return Instance();
    eng::GameObject* object = eng::GameObject::Create("AttributionInAppEvents");
    eng::DontDestroyOnLoad(object);
    return object->AddComponent<AttributionInAppEvents>();
}

// Drops the event when no SDK is current; the callers advance their counters either way.
void AttributionInAppEvents::Send(const std::string& name, const AttributionValues& values) {
    if (IAttributionSdk* sdk = AttributionSdk::Current()) sdk->SendEvent(name, values);
}

void AttributionInAppEvents::SendTutorialCompleteEvent() { Send("af_tutorial_completion"); }

// Works on elapsed time: less than 24 hours in either direction truncates to 0 and counts as the
// same day.
bool AttributionInAppEvents::IsSameDayAsToday(double date, double today) {
    return std::trunc((today - date) / kDay) == 0;
}

// True from 24 hours up to, but not including, 48: a saved midnight against 10:00 the next day is
// 34 hours, or 1.42 days, which truncates to 1.
bool AttributionInAppEvents::IsYesterdayConsecutiveDay(double date, double today) {
    const double days = (today - date) / kDay;
    return std::trunc(days) == 1 && days >= 1.0;
}

std::string AttributionInAppEvents::FormatDate(double utcSeconds) {
    const std::time_t t = static_cast<std::time_t>(std::floor(utcSeconds));
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900);
    return text;
}

std::optional<double> AttributionInAppEvents::ParseDate(const std::string& text) {
    int month = 0, day = 0, year = 0;
    char tail = 0;
    // The length check rejects unpadded text such as "1/2/2024", and the %c catches a leftover:
    // "01/02/202x" yields the year 202 and then 'x', four items instead of three.
    if (text.size() != 10 || text[2] != '/' || text[5] != '/' ||
        std::sscanf(text.c_str(), "%2d/%2d/%4d%c", &month, &day, &year, &tail) != 3)
        return std::nullopt;
    if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    const std::time_t t = timegm(&tm);
    // A day past its month's end ("02/30/2024") rolls over: not a date.
    std::tm back{};
    gmtime_r(&t, &back);
    if (back.tm_mday != day || back.tm_mon != month - 1) return std::nullopt;
    return static_cast<double>(t);
}

double AttributionInAppEvents::LoadDate(const char* key, double fallback) const {
    if (!eng::SettingsStore::HasKey(key)) return fallback;
    return ParseDate(eng::SettingsStore::GetString(key)).value_or(fallback);
}

void AttributionInAppEvents::Start() {
    if (IVelmoraSession* session = VelmoraSession::Current(); session && session->IsAuthenticated()) Send(afLogin);
    _engagementTimeElapsed = 0;
    // With nothing usable stored, both dates fall one day back, so a first start counts as a
    // consecutive day (the count goes from 0 to 1) and the engagement event is due after the first
    // minute.
    const double yesterday = Now() - kDay;
    _savedEngagementDate = LoadDate(TimeStampKey, yesterday);
    _savedRegularDate = LoadDate(RegularDaysKey, yesterday);
    _regularDaysCount = eng::SettingsStore::GetInt(RegularDaysCountKey, 0);
    _cumulativeTime = eng::SettingsStore::GetFloat(CumulativeSessionTime, 0);
    // Minutes played in earlier sessions count as sent: with 310 seconds restored this is 5, so
    // the 5-minute mark does not go out again.
    _lastSentCumulativeTime = static_cast<int>(_cumulativeTime / 60);
    CheckRegularDaysEvent();
    _doneSetup = true;
}

void AttributionInAppEvents::CheckRegularDaysEvent(double today, bool test) {
    // Keeps repeated focus changes within a day from touching the count; test skips this check. It
    // reads the real clock, while the step below uses the day passed in.
    if (IsSameDayAsToday(_savedRegularDate, Now()) && !test) return;
    if (IsYesterdayConsecutiveDay(_savedRegularDate, today)) {
        const int old = _regularDaysCount;
        _savedRegularDate = today;
        ++_regularDaysCount;
        // The count before the increment decides: 2 becomes 3 and sends the third-day event, 6
        // becomes 7 and sends the seventh-day one.
        if (old == 6) Send("D7_regular");
        else if (old == 2) Send("D3_regular");
    } else {
        // Reached after a gap of two days or more, and also when the clock has gone back by a day
        // or more.
        _regularDaysCount = 0;
        _savedRegularDate = today;
    }
}

void AttributionInAppEvents::SendCumulativeTimeEvent() {
    const int minutes = static_cast<int>(_cumulativeTime / 60);
    // Shares _lastSentCumulativeTime with Update, so a minute sent here is not sent there as a
    // mark, nor the reverse.
    if (minutes > 0 && minutes > _lastSentCumulativeTime) {
        _lastSentCumulativeTime = minutes;
        Send("cumulative_session_time", {{"timeInMinutes", std::to_string(minutes)}});
    }
}

void AttributionInAppEvents::Update() {
    if (!_doneSetup) return;
    const float dt = eng::Time::unscaledDeltaTime();
    _engagementTimeElapsed += dt;
    // The day is tested once per 60 seconds of running time, so a session shorter than that sends
    // no engagement event.
    if (_engagementTimeElapsed >= maxEngagementTime) {
        _engagementTimeElapsed = 0;
        const double now = Now();
        if (!IsSameDayAsToday(_savedEngagementDate, now)) {
            _savedEngagementDate = now;
            Send("Game_engagement_day");
        }
    }
    _cumulativeTime += dt;
    const int minutes = static_cast<int>(_cumulativeTime / 60);
    // A mark goes out in the first frame of its minute: 299.9 seconds is minute 4, 300.1 is minute
    // 5. The second condition silences the remaining frames of that minute.
    for (int mark : kMarks)
        if (minutes == mark && minutes > _lastSentCumulativeTime) {
            _lastSentCumulativeTime = minutes;
            Send("Cumulative_session_time_" + std::to_string(minutes) + "mins");
        }
}

void AttributionInAppEvents::OnApplicationFocus(bool focused) {
    // Before Start has loaded the counters they are all zero, and saving them would overwrite the
    // stored progress.
    if (!_doneSetup) return;
    if (focused) return CheckRegularDaysEvent();
    eng::SettingsStore::SetString(TimeStampKey, FormatDate(_savedEngagementDate));
    eng::SettingsStore::SetString(RegularDaysKey, FormatDate(_savedRegularDate));
    eng::SettingsStore::SetInt(RegularDaysCountKey, _regularDaysCount);
    // 60.9 minutes truncates to 60 and is still stored; from 61 on the key keeps its last value.
    if (static_cast<int>(_cumulativeTime / 60) <= MaxCumulativeSessionTimeInMinutes)
        eng::SettingsStore::SetFloat(CumulativeSessionTime, _cumulativeTime);
    eng::SettingsStore::Save();
}

ENG_REGISTER_TYPE(AttributionInAppEvents);
