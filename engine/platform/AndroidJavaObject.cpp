/*
 * Takes availability from the bridge at construction and reports the class name from the member,
 * as the parameter is already moved from.
 */
#include "engine/platform/AndroidJavaObject.h"

#include "engine/platform/AndroidBridge.h"

namespace eng {

AndroidJavaObject::AndroidJavaObject(Construct, std::string_view what, std::string className)
    : _className(std::move(className)), _available(AndroidBridge::isAvailable()) {
    if (!_available) AndroidBridge::ReportUnavailable(what, _className);
}

} // namespace eng
