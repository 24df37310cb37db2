#pragma once
// The game's logger. Log, Warn and Error take any number of items of any
// type and write one line through the runtime's log: the frame number first,
// then the items joined by single spaces, a null item written "Null". When the
// last item (counting the frame number put in front) is a live engine object
// and there are at least two, it is also handed to the log as the context
// object, so a single object item is the context of its own line.
//
// Text forms: texts as they are; bool "True"/"False"; whole numbers in
// decimal; floats in their shortest exact form; enumerations by their
// registered value name; vectors "(x, y, z)"; game objects by name and
// components as "name (Type)"; pointers, Ref, shared_ptr and optional by
// their target; types by their registered or C++ name; anything else by its
// ToString() or operator<<, or else its type name. Lists are not expanded.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/platform/Clock.h"
#include "engine/reflect/Enum.h"

namespace DLogText {

// The registered type name, or the demangled C++ name.
std::string TypeName(const std::type_info& type);
std::string TypeName(std::type_index type);
// "name" for a game object, "name (Type)" for a component, "Null" when gone.
std::string ObjectText(const eng::Object& object);
void AppendFloat(std::string& out, double value, bool single);

template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<eng::Ref<T>> : std::true_type {};
template <class T> struct IsSmart : std::false_type {};
template <class T> struct IsSmart<std::shared_ptr<T>> : std::true_type {};
template <class T, class D> struct IsSmart<std::unique_ptr<T, D>> : std::true_type {};
template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
concept HasToString = requires(const T& v) {
    { v.ToString() } -> std::convertible_to<std::string>;
};
template <class T>
concept Streamable = requires(std::ostream& os, const T& v) { os << v; };

// Whether the item is missing (written "Null").
template <class T>
bool IsNull(const T& v) {
    if constexpr (std::is_same_v<T, std::nullptr_t>) return true;
    else if constexpr (std::is_pointer_v<T>) return v == nullptr;
    else if constexpr (IsRef<T>::value) return v.get() == nullptr;
    else if constexpr (IsSmart<T>::value) return v == nullptr;
    else if constexpr (IsOptional<T>::value) return !v.has_value();
    else if constexpr (std::is_base_of_v<eng::Object, T>) return v.IsDestroyed();
    else return false;
}

// The item as an engine object, when it is a live one.
template <class T>
const eng::Object* AsObject(const T& v) {
    if constexpr (std::is_pointer_v<T>) {
        using P = std::remove_cv_t<std::remove_pointer_t<T>>;
        if constexpr (std::is_base_of_v<eng::Object, P>) return (v && !v->IsDestroyed()) ? v : nullptr;
        else return nullptr;
    } else if constexpr (IsRef<T>::value) {
        return v.AsObject();
    } else if constexpr (IsSmart<T>::value) {
        return AsObject(v.get());
    } else if constexpr (std::is_base_of_v<eng::Object, T>) {
        return v.IsDestroyed() ? nullptr : &v;
    } else {
        return nullptr;
    }
}

template <class T>
void Append(std::string& out, const T& v);

template <class V>
void AppendVector(std::string& out, const V& v, int n) {
    out += '(';
    for (int i = 0; i < n; ++i) {
        if (i > 0) out += ", ";
        AppendFloat(out, v[i], true);
    }
    out += ')';
}

// The text form of a present item.
template <class T>
void Append(std::string& out, const T& v) {
    if constexpr (std::is_same_v<T, bool>) {
        out += v ? "True" : "False";
    } else if constexpr (std::is_same_v<T, char>) {
        out += v;
    } else if constexpr (std::is_convertible_v<const T&, std::string_view> && !std::is_same_v<T, std::nullptr_t>) {
        out += std::string_view(v);
    } else if constexpr (std::is_enum_v<T>) {
        out += eng::EnumName(v);
    } else if constexpr (std::is_integral_v<T>) {
        out += std::to_string(v);
    } else if constexpr (std::is_floating_point_v<T>) {
        AppendFloat(out, static_cast<double>(v), std::is_same_v<T, float>);
    } else if constexpr (std::is_same_v<T, eng::Vector2>) {
        AppendVector(out, v, 2);
    } else if constexpr (std::is_same_v<T, eng::Vector3>) {
        AppendVector(out, v, 3);
    } else if constexpr (std::is_same_v<T, eng::Vector4>) {
        AppendVector(out, v, 4);
    } else if constexpr (std::is_same_v<T, std::type_index>) {
        out += TypeName(v);
    } else if constexpr (std::is_same_v<T, std::type_info>) {
        out += TypeName(v);
    } else if constexpr (std::is_base_of_v<eng::Object, T>) {
        out += ObjectText(v);
    } else if constexpr (std::is_pointer_v<T>) {
        if constexpr (std::is_void_v<std::remove_cv_t<std::remove_pointer_t<T>>>) {
            std::ostringstream os;
            os << v;
            out += os.str();
        } else {
            Append(out, *v);
        }
    } else if constexpr (IsRef<T>::value || IsSmart<T>::value) {
        Append(out, v.get());
    } else if constexpr (IsOptional<T>::value) {
        Append(out, *v);
    } else if constexpr (HasToString<T>) {
        out += v.ToString();
    } else if constexpr (Streamable<T>) {
        std::ostringstream os;
        os << v;
        out += os.str();
    } else {
        out += TypeName(typeid(T));
    }
}

// Item i of a line: a space before every item but the first.
template <class T>
void AppendItem(std::string& out, std::size_t index, const T& v) {
    if (index > 0) out += ' ';
    if (IsNull(v)) out += "Null";
    else Append(out, v);
}

} // namespace DLogText

class D {
public:
    // The engine's kinds of log message.
    enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

    // One captured engine log message.
    struct LogItem {
        LogType type = LogType::Log;
        std::string message;
        std::string stack;
        float time = 0; // real seconds since the process started
    };

    template <class... Items>
    static void Log(const Items&... items) { UnConditionalLog(LogType::Log, items...); }
    template <class... Items>
    static void Warn(const Items&... items) { UnConditionalLog(LogType::Warning, items...); }
    template <class... Items>
    static void Error(const Items&... items) { UnConditionalLog(LogType::Error, items...); }

    // The items joined as in a log line, without the frame number and without logging.
    template <class... Items>
    static std::string FormatLogString(const Items&... items) {
        Builder b;
        std::size_t i = 0;
        (DLogText::AppendItem(b.text, i++, items), ...);
        return b.text;
    }

    // Logs the message as an error when the device's local time is later than `explosion`.
    static void TimeBomb(const eng::LocalDateTime& explosion, std::string_view message);

    // The shape of the engine's log-message callback: records the message.
    // Nothing registers it in this program; a host may.
    static void HandleMessageReceived(const std::string& condition, const std::string& stackTrace, LogType type);
    // A copy of the captured messages.
    static std::vector<LogItem> logs();

private:
    // The one reused line builder; a line written while another is being
    // built (a text form that logs) gets a builder of its own.
    struct Builder {
        Builder();
        ~Builder();
        Builder(const Builder&) = delete;
        Builder& operator=(const Builder&) = delete;
        std::string own;
        bool shared;
        std::string& text;
    };

    template <class... Items>
    static void UnConditionalLog(LogType kind, const Items&... items) {
        Builder b;
        // The frame number is item 0 of the line.
        DLogText::AppendItem(b.text, 0, FrameNumber());
        std::size_t i = 1;
        (DLogText::AppendItem(b.text, i++, items), ...);
        const eng::Object* context = nullptr;
        if constexpr (sizeof...(Items) > 0) context = LastObject(items...);
        Write(kind, b.text, context);
    }

    template <class First, class... Rest>
    static const eng::Object* LastObject(const First& first, const Rest&... rest) {
        if constexpr (sizeof...(Rest) == 0) return DLogText::AsObject(first);
        else return LastObject(rest...);
    }

    static std::int32_t FrameNumber();
    static void Write(LogType kind, const std::string& text, const eng::Object* context);
    static void AddLog(LogType type, const std::string& message, const std::string& stack);
};
