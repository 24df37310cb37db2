#pragma once
// The package's log switch. This edition writes nothing through Log; the
// switch follows the configuration (CloudConfig::SetCloudLog).
namespace CorvaneCommon::Cloud {

class CloudLog {
public:
    static inline bool showLogs = true;
    template <class... Items>
    static void Log(const Items&...) {}
};

} // namespace CorvaneCommon::Cloud
