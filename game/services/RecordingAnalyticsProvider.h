#pragma once
// A provider that keeps every call it hears, in order (tests assert on it).
#include <string>
#include <vector>

#include "game/services/AnalyticsProvider.h"

class RecordingAnalyticsProvider : public AnalyticsProvider {
public:
    enum class Call { StartSession, Stop, LogEvent, LogEventWithVars, LogPivotEventWithVars };

    struct Record {
        Call call;
        std::string name;              // the event name, or the session id
        std::vector<std::string> vars; // value, name pairs; for a pivot event {paramValue, paramName}
        bool operator==(const Record&) const = default;
    };

    void StartSession(const std::string& id) override;
    void Stop() override;
    void LogEvent(const std::string& name) override;
    void LogEventWithVars(const std::string& name, const std::vector<std::string>& vars) override;
    void LogPivotEventWithVars(const std::string& name, const std::string& paramName,
                               const std::string& paramValue) override;

    const std::vector<Record>& records() const { return _records; }
    // The names of the events logged (session calls left out).
    std::vector<std::string> EventNames() const;
    void Clear() { _records.clear(); }

private:
    std::vector<Record> _records;
};
