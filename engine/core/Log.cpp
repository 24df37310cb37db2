/*
 * Passes each entry to the listeners, then to at most one destination: the active capture, else
 * the sink, else standard error. One recursive mutex guards the shared state, and each capture has
 * a second mutex for its own entries. Captures form a stack through their previous pointers, so
 * they must be destroyed in the reverse order of their construction.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "engine/core/Reset.h"

namespace eng {
namespace {

// Recursive because listeners and sinks run while it is held: one that calls back into Log on the
// same thread would deadlock on a plain mutex.
std::recursive_mutex& LogMutex() {
    static std::recursive_mutex m;
    return m;
}

struct LogState {
    Log::Sink sink;
    LogLevel minimum = LogLevel::Info;
    LogCapture* capture = nullptr;
    std::vector<std::pair<int, Log::Sink>> listeners;
    int nextListener = 1;
};

LogState& State() {
    static LogState s;
    return s;
}

const char* LevelText(LogLevel level) {
    switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "?";
}

} // namespace

// LogCapture needs to append from Log::Write.
struct LogCaptureAccess {
    static void Append(LogCapture& c, const LogEntry& e);
};

void Log::Write(LogLevel level, std::string_view message, const Object* context) {
    std::lock_guard lock(LogMutex());
    LogEntry entry{level, std::string(message), context};
    auto& s = State();
    // The vector is being walked here, so a listener must not add or remove listeners from inside
    // its callback.
    for (const auto& listener : s.listeners) listener.second(entry);
    // A capture takes the entry before the level check, so it also holds entries that standard
    // error would drop.
    if (s.capture) {
        LogCaptureAccess::Append(*s.capture, entry);
        return;
    }
    if (s.sink) {
        s.sink(entry);
        return;
    }
    // Levels compare in declaration order: with a minimum of Warning, Info is dropped while
    // Warning and Error are printed.
    if (level < s.minimum) return;
    std::fprintf(stderr, "[%s] %s\n", LevelText(level), entry.message.c_str());
}

void Log::SetSink(Sink sink) {
    std::lock_guard lock(LogMutex());
    State().sink = std::move(sink);
}

void Log::SetMinimumLevel(LogLevel level) {
    std::lock_guard lock(LogMutex());
    State().minimum = level;
}

namespace {
// A listener belongs to whatever added it; a fresh runtime has none.
const ResetRegistration s_listenersReset(0, [] {
    std::lock_guard lock(LogMutex());
    State().listeners.clear();
});
} // namespace

int Log::AddListener(Sink listener) {
    std::lock_guard lock(LogMutex());
    // The counter is not rewound when listeners are cleared, so an id kept from before a reset
    // cannot remove a newer listener.
    const int id = State().nextListener++;
    State().listeners.emplace_back(id, std::move(listener));
    return id;
}

void Log::RemoveListener(int id) {
    std::lock_guard lock(LogMutex());
    std::erase_if(State().listeners, [id](const auto& l) { return l.first == id; });
}

void Log::Reset() {
    // The active capture stays in place, because its own destructor puts the previous one back.
    std::lock_guard lock(LogMutex());
    State().listeners.clear();
    State().sink = nullptr;
    State().minimum = LogLevel::Info;
}

void LogCaptureAccess::Append(LogCapture& c, const LogEntry& e) {
    // Taken while Write holds the log mutex. The reading methods take only this one, so the two
    // are not locked in the opposite order.
    std::lock_guard lock(c._mutex);
    c._entries.push_back(e);
}

LogCapture::LogCapture() {
    std::lock_guard lock(LogMutex());
    // Remembers the capture it displaces, so that a nested capture hides the outer one only while
    // it lives.
    _previous = State().capture;
    State().capture = this;
}

LogCapture::~LogCapture() {
    std::lock_guard lock(LogMutex());
    State().capture = _previous;
}

std::vector<LogEntry> LogCapture::Entries() const {
    std::lock_guard lock(_mutex);
    return _entries;
}

std::vector<std::string> LogCapture::Messages(LogLevel level) const {
    std::lock_guard lock(_mutex);
    std::vector<std::string> out;
    for (const auto& e : _entries)
        if (e.level == level) out.push_back(e.message);
    return out;
}

std::size_t LogCapture::Count(LogLevel level) const {
    std::lock_guard lock(_mutex);
    std::size_t n = 0;
    for (const auto& e : _entries) n += e.level == level;
    return n;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    std::lock_guard lock(_mutex);
    for (const auto& e : _entries)
        if (e.level == level && e.message.find(text) != std::string::npos) return true;
    return false;
}

bool LogCapture::ContainsAny(std::string_view text) const {
    std::lock_guard lock(_mutex);
    for (const auto& e : _entries)
        if (e.message.find(text) != std::string::npos) return true;
    return false;
}

void LogCapture::Clear() {
    std::lock_guard lock(_mutex);
    _entries.clear();
}

} // namespace eng
