#pragma once
// The developer panel's console: every log entry written while it listens,
// in the order first seen, with repeats of the same type and message
// counted on the first. Entries may come from any thread.
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Log.h"

class DevConsole {
public:
    struct Entry {
        std::string type; // Error, Assert, Warning, Log or Exception
        std::string message;
        std::string stackTrace;
        int count = 1;
        bool operator==(const Entry&) const = default;
    };

    DevConsole();
    ~DevConsole();
    DevConsole(const DevConsole&) = delete;
    DevConsole& operator=(const DevConsole&) = delete;

    void Add(const std::string& type, const std::string& message, const std::string& stackTrace = "");
    std::vector<Entry> Entries() const;
    void Clear();

    static const char* TypeName(eng::LogLevel level);

private:
    mutable std::mutex _mutex;
    std::vector<Entry> _entries;
    int _listener = 0;
};
