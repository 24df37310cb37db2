#pragma once
// The edition's two analytics providers: the engine's analytics service and
// the attribution service.
#include <memory>
#include <string>
#include <vector>

#include "game/services/AnalyticsProvider.h"

// Events reach the engine's analytics only once its online services are
// initialised (earlier ones are dropped, not queued), under the names
// StringExtensions::FixEventNameForCA makes. Every session sets the external
// user id; the first one waits for the one CorvaneServiceInitialiser.
class CorvaneAnalyticsProvider : public AnalyticsProvider, public std::enable_shared_from_this<CorvaneAnalyticsProvider> {
public:
    void StartSession(const std::string& id) override;
    void Stop() override;
    void LogEvent(const std::string& name) override;
    void LogEventWithVars(const std::string& name, const std::vector<std::string>& vars) override;
    void LogPivotEventWithVars(const std::string& name, const std::string& paramName,
                               const std::string& paramValue) override;
    static std::string FixEventName(const std::string& eventName);
    bool ready() const { return _corvaneServiceReady; }

private:
    bool _corvaneServiceReady = false;
};

// The attribution service hears only the retention events
// (AttributionInAppEvents), which its first session creates; a session sets
// the customer user id.
class AttributionProvider : public AnalyticsProvider {
public:
    void StartSession(const std::string& userId) override;
    void Stop() override {}
    void LogEvent(const std::string&) override {}
    void LogEventWithVars(const std::string&, const std::vector<std::string>&) override {}
    void LogPivotEventWithVars(const std::string&, const std::string&, const std::string&) override {}
};
