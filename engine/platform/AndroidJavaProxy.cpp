/*
 * Takes availability from the bridge at construction and reports the interface name from the
 * member, as the parameter is already moved from.
 */
#include "engine/platform/AndroidJavaProxy.h"

#include "engine/platform/AndroidBridge.h"

namespace eng {

AndroidJavaProxy::AndroidJavaProxy(std::string interfaceName)
    : _interfaceName(std::move(interfaceName)), _available(AndroidBridge::isAvailable()) {
    if (!_available) AndroidBridge::ReportUnavailable("interface", _interfaceName);
}

} // namespace eng
