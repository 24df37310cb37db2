#pragma once
// The attribution-analytics service as the game uses it: initialised once
// with the developer key and the store's application id (both settings, never
// in code or logs), the customer user id, start, and named events with text
// values. One implementation is current at a time (none until set);
// RecordingAttributionSdk writes what it would send as JSON lines into a file
// a developer can read (that a key was given, never the key).
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/platform/JsonLinesFile.h"

using AttributionValues = std::map<std::string, std::string>;

class IAttributionSdk {
public:
    virtual ~IAttributionSdk() = default;
    virtual void Init(const std::string& devKey, const std::string& appId) = 0;
    virtual void SetCustomerUserId(const std::string& id) = 0;
    virtual void Start() = 0;
    virtual void SendEvent(const std::string& name, const AttributionValues& values) = 0;
};

class AttributionSdk {
public:
    static IAttributionSdk* Current();
    static void Set(std::shared_ptr<IAttributionSdk> sdk);
};

// The settings the attribution service starts with: the resource
// "AttributionSettings" ({"devKey": ..., "appId": ...}); empty without it.
struct AttributionSettings {
    std::string devKey;
    std::string appId;
    static AttributionSettings Load();
};

class RecordingAttributionSdk : public IAttributionSdk {
public:
    explicit RecordingAttributionSdk(std::filesystem::path file = {}) : _out(std::move(file)) {}
    void Init(const std::string& devKey, const std::string& appId) override;
    void SetCustomerUserId(const std::string& id) override;
    void Start() override;
    void SendEvent(const std::string& name, const AttributionValues& values) override;
    const std::vector<std::string>& lines() const { return _out.lines(); }
    int inits() const { return _inits; }

private:
    eng::JsonLinesFile _out;
    int _inits = 0;
};
