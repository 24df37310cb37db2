/*
 * Holds the non-template half of the logger: text forms for types, objects and floats, the reused
 * line buffer and the list of captured messages. A log call builds its line in a Builder, which
 * borrows the shared string when that is free, and Write then picks the log level. Captured
 * messages take a separate path through AddLog into a list guarded by a mutex. A registered reset
 * empties both the buffer and the list.
 */
#include "game/core/D.h"

#include <charconv>
#include <cmath>
#include <cxxabi.h>

#include "engine/core/Reset.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace {

std::string& SharedLine() {
    static std::string line;
    return line;
}
bool s_lineInUse = false;

std::mutex& Locker() {
    static std::mutex m;
    return m;
}
std::vector<D::LogItem>& Logs() {
    static std::vector<D::LogItem> logs;
    return logs;
}

const eng::ResetRegistration s_reset(100, [] {
    std::lock_guard lock(Locker());
    Logs().clear();
    SharedLine().clear();
    s_lineInUse = false;
});

} // namespace

namespace DLogText {

std::string TypeName(const std::type_info& type) { return TypeName(std::type_index(type)); }

std::string TypeName(std::type_index type) {
    if (const eng::TypeInfo* info = eng::TypeRegistry::Find(type)) return info->name;
    int status = 0;
    // The demangled name is allocated with malloc, so it goes to free, which also accepts the null
    // left by a failure.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = (status == 0 && demangled) ? demangled : type.name();
    std::free(demangled);
    return out;
}

std::string ObjectText(const eng::Object& object) {
    if (object.IsDestroyed()) return "Null";
    if (auto* c = dynamic_cast<const eng::Component*>(&object)) return c->objectName() + " (" + c->TypeName() + ")";
    return object.name();
}

void AppendFloat(std::string& out, double value, bool single) {
    if (std::isnan(value)) {
        out += "NaN";
        return;
    }
    if (std::isinf(value)) {
        out += value > 0 ? "Infinity" : "-Infinity";
        return;
    }
    char buffer[64];
    // The cast back to float matters: to_chars picks the shortest digits that read back as the
    // same value of the given type, so 0.1f prints 0.1, where the widened double would print
    // 0.10000000149011612.
    auto result = single ? std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(value))
                         : std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

} // namespace DLogText

// The member shared is declared before text, so it is settled when the reference binds. A nested
// Builder finds the flag set and writes to own.
D::Builder::Builder() : shared(!s_lineInUse), text(shared ? SharedLine() : own) {
    if (shared) s_lineInUse = true;
}

D::Builder::~Builder() {
    if (!shared) return;
    text.clear(); // keeps its capacity for the next line
    s_lineInUse = false;
}

std::int32_t D::FrameNumber() { return static_cast<std::int32_t>(eng::Time::frameCount()); }

void D::Write(LogType kind, const std::string& text, const eng::Object* context) {
    switch (kind) {
    case LogType::Error: eng::Log::Error(text, context); break;
    case LogType::Warning: eng::Log::Warning(text, context); break;
    default: eng::Log::Info(text, context); break;
    }
}

void D::TimeBomb(const eng::LocalDateTime& explosion, std::string_view message) {
    if (eng::Clock::Now() > explosion) Error(message);
}

void D::HandleMessageReceived(const std::string& condition, const std::string& stackTrace, LogType type) {
    AddLog(type, condition, stackTrace);
}

void D::AddLog(LogType type, const std::string& message, const std::string& stack) {
    // Stamped under the lock, so the captured messages stay in time order
    // when several threads log at once.
    std::lock_guard lock(Locker());
    Logs().push_back(LogItem{type, message, stack, eng::Time::realtimeSinceStartup()});
}

std::vector<D::LogItem> D::logs() {
    std::lock_guard lock(Locker());
    return Logs();
}
