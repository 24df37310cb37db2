#pragma once
// Base of objects that implement a Java interface by name, so Java code can
// call back into the game (a listener handed to a plugin). Away from Android
// the proxy is not available and nothing ever calls it.
#include <string>

namespace eng {

class AndroidJavaProxy {
public:
    explicit AndroidJavaProxy(std::string interfaceName);
    virtual ~AndroidJavaProxy() = default;
    AndroidJavaProxy(const AndroidJavaProxy&) = delete;
    AndroidJavaProxy& operator=(const AndroidJavaProxy&) = delete;

    const std::string& javaInterface() const { return _interfaceName; }
    bool isAvailable() const { return _available; }

private:
    std::string _interfaceName;
    bool _available = false;
};

} // namespace eng
