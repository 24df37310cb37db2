/*
 * Appends one record to _records for each provider call, in the order of arrival, and EventNames()
 * later filters that list. Session calls share the list with events, so a record's call kind tells
 * whether its name is an event or a session id.
 */
#include "game/services/RecordingAnalyticsProvider.h"

void RecordingAnalyticsProvider::StartSession(const std::string& id) { _records.push_back({Call::StartSession, id, {}}); }

void RecordingAnalyticsProvider::Stop() { _records.push_back({Call::Stop, {}, {}}); }

void RecordingAnalyticsProvider::LogEvent(const std::string& name) { _records.push_back({Call::LogEvent, name, {}}); }

void RecordingAnalyticsProvider::LogEventWithVars(const std::string& name, const std::vector<std::string>& vars) {
    _records.push_back({Call::LogEventWithVars, name, vars});
}

void RecordingAnalyticsProvider::LogPivotEventWithVars(const std::string& name, const std::string& paramName,
                                                       const std::string& paramValue) {
    // The value is stored before the name, the reverse of the parameters: paramName "level" with
    // paramValue "3" becomes {"3", "level"}.
    _records.push_back({Call::LogPivotEventWithVars, name, {paramValue, paramName}});
}

std::vector<std::string> RecordingAnalyticsProvider::EventNames() const {
    std::vector<std::string> out;
    // Repeated events stay in the result as often as they were logged, in call order.
    for (const Record& r : _records)
        if (r.call == Call::LogEvent || r.call == Call::LogEventWithVars || r.call == Call::LogPivotEventWithVars)
            out.push_back(r.name);
    return out;
}
