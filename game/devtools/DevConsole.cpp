/*
 * Collects log entries as counted records: the constructor subscribes to the engine's log, entries
 * pass through Add, and one mutex guards the list.
 */
#include "game/devtools/DevConsole.h"

DevConsole::DevConsole() {
    _listener = eng::Log::AddListener([this](const eng::LogEntry& e) { Add(TypeName(e.level), e.message); });
}

// The listener captures this, so it is removed before the members go.
DevConsole::~DevConsole() { eng::Log::RemoveListener(_listener); }

const char* DevConsole::TypeName(eng::LogLevel level) {
    switch (level) {
    case eng::LogLevel::Error: return "Error";
    case eng::LogLevel::Warning: return "Warning";
    case eng::LogLevel::Info: return "Log";
    }
    return "Log";
}

void DevConsole::Add(const std::string& type, const std::string& message, const std::string& stackTrace) {
    std::lock_guard lock(_mutex);
    // A repeat must match in stack trace too, and keeps its first position.
    for (Entry& e : _entries)
        if (e.type == type && e.message == message && e.stackTrace == stackTrace) {
            ++e.count;
            return;
        }
    _entries.push_back(Entry{type, message, stackTrace, 1});
}

// Returns a copy, so the caller can iterate while other threads add.
std::vector<DevConsole::Entry> DevConsole::Entries() const {
    std::lock_guard lock(_mutex);
    return _entries;
}

void DevConsole::Clear() {
    std::lock_guard lock(_mutex);
    _entries.clear();
}
