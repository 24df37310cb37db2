#pragma once
// The runtime's one log sink. Everything that logs (the game's logger included)
// writes through here; tests swap the sink with LogCapture.
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Object;

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string message;
    const Object* context = nullptr;
};

class Log {
public:
    using Sink = std::function<void(const LogEntry&)>;

    static void Write(LogLevel level, std::string_view message, const Object* context = nullptr);
    static void Info(std::string_view message, const Object* context = nullptr) { Write(LogLevel::Info, message, context); }
    static void Warning(std::string_view message, const Object* context = nullptr) { Write(LogLevel::Warning, message, context); }
    static void Error(std::string_view message, const Object* context = nullptr) { Write(LogLevel::Error, message, context); }

    // Replaces the sink; an empty function restores the default (standard error).
    static void SetSink(Sink sink);
    // Messages below this level are dropped by the default sink (not by captures).
    static void SetMinimumLevel(LogLevel level);
    // Listeners hear every entry (before the sink or a capture), from the
    // thread that wrote it; a console that keeps entries is one. The id removes it.
    static int AddListener(Sink listener);
    static void RemoveListener(int id);
    static void Reset();
};

// Collects every entry written while it lives (and does not print them).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogEntry> Entries() const;
    std::vector<std::string> Messages(LogLevel level) const;
    std::size_t Count(LogLevel level) const;
    // True when some entry of the level contains the text.
    bool Contains(LogLevel level, std::string_view text) const;
    bool ContainsAny(std::string_view text) const;
    void Clear();

private:
    friend struct LogCaptureAccess;
    mutable std::mutex _mutex;
    std::vector<LogEntry> _entries;
    LogCapture* _previous;
};

} // namespace eng
