#pragma once
// A handle of a Java object made by class name through the Android bridge.
// Away from Android (always, on this machine) the handle is not available:
// Call, CallStatic, Get and GetStatic give the default value of the asked type
// (nothing for void), Set and SetStatic do nothing. Arguments may be of any
// type; they are not looked at.
//
//   AndroidJavaObject plugin("com.example.Plugin");
//   if (plugin.isAvailable()) locale = plugin.Call<std::string>("getLocale");
//   plugin.Call("showToast", message);
#include <string>
#include <string_view>
#include <type_traits>

namespace eng {

class AndroidJavaObject {
public:
    // A null handle (what a call returning an object gives here).
    AndroidJavaObject() = default;
    // A new instance of the class, its constructor given the arguments.
    template <class... Args>
    explicit AndroidJavaObject(std::string className, Args&&...) : AndroidJavaObject(Construct{}, "class", std::move(className)) {}
    virtual ~AndroidJavaObject() = default;
    AndroidJavaObject(const AndroidJavaObject&) = default;
    AndroidJavaObject& operator=(const AndroidJavaObject&) = default;
    AndroidJavaObject(AndroidJavaObject&&) = default;
    AndroidJavaObject& operator=(AndroidJavaObject&&) = default;

    // Whether a Java object stands behind the handle.
    bool isAvailable() const { return _available; }
    const std::string& className() const { return _className; }

    template <class T = void, class... Args>
    T Call(std::string_view /*method*/, Args&&...) const { return Default<T>(); }
    template <class T = void, class... Args>
    T CallStatic(std::string_view /*method*/, Args&&...) const { return Default<T>(); }
    template <class T>
    T Get(std::string_view /*field*/) const { return Default<T>(); }
    template <class T>
    T GetStatic(std::string_view /*field*/) const { return Default<T>(); }
    template <class T>
    void Set(std::string_view /*field*/, const T&) const {}
    template <class T>
    void SetStatic(std::string_view /*field*/, const T&) const {}

    // Lets the Java object go; the handle reads as not available afterwards.
    void Dispose() { _available = false; }

protected:
    struct Construct {};
    // Makes the handle through the bridge ("class" or "object" for the warning).
    AndroidJavaObject(Construct, std::string_view what, std::string className);

    template <class T>
    static T Default() {
        if constexpr (std::is_void_v<T>) return;
        else return T{};
    }

private:
    std::string _className;
    bool _available = false;
};

} // namespace eng
