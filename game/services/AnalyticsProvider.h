#pragma once
// One destination of the game's analytics events.
#include <string>
#include <vector>

class AnalyticsProvider {
public:
    virtual ~AnalyticsProvider() = default;

    virtual void StartSession(const std::string& id) = 0;
    virtual void Stop() = 0;
    virtual void LogEvent(const std::string& name) = 0;
    // `vars` holds pairs, the value first and the parameter name second.
    virtual void LogEventWithVars(const std::string& name, const std::vector<std::string>& vars) = 0;
    virtual void LogPivotEventWithVars(const std::string& name, const std::string& paramName,
                                       const std::string& paramValue) = 0;

    bool isInitialised = false;
};
