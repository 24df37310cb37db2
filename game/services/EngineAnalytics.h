#pragma once
// The engine's analytics service as the game uses it: the external user id,
// data collection on and off, plain events and custom events with
// parameters. One implementation is current at a time (none until set).
// RecordingEngineAnalytics writes what it would send, one JSON object a line,
// into a file a developer can read.
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/JsonLinesFile.h"

using AnalyticsParameters = std::vector<std::pair<std::string, std::string>>;

class IEngineAnalytics {
public:
    virtual ~IEngineAnalytics() = default;
    virtual void SetExternalUserId(const std::string& id) = 0;
    virtual void StartDataCollection() = 0;
    virtual void StopDataCollection() = 0;
    virtual void RecordEvent(const std::string& name, const AnalyticsParameters& parameters) = 0;
};

class EngineAnalytics {
public:
    static IEngineAnalytics* Current();
    static void Set(std::shared_ptr<IEngineAnalytics> analytics);
};

class RecordingEngineAnalytics : public IEngineAnalytics {
public:
    explicit RecordingEngineAnalytics(std::filesystem::path file) : _out(std::move(file)) {}
    void SetExternalUserId(const std::string& id) override;
    void StartDataCollection() override;
    void StopDataCollection() override;
    void RecordEvent(const std::string& name, const AnalyticsParameters& parameters) override;
    const std::vector<std::string>& lines() const { return _out.lines(); }

private:
    eng::JsonLinesFile _out;
};
