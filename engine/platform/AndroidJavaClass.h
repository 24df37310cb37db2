#pragma once
// A handle of a Java class by name, for its static methods and fields
// (CallStatic, GetStatic, SetStatic). Not available away from Android.
#include <string>

#include "engine/platform/AndroidJavaObject.h"

namespace eng {

class AndroidJavaClass : public AndroidJavaObject {
public:
    explicit AndroidJavaClass(std::string className) : AndroidJavaObject(Construct{}, "class", std::move(className)) {}
};

} // namespace eng
