#pragma once
// Prefixes that the common packages put in front of their own log lines, so
// their messages can be told from the game's.
#include <string>

namespace CorvaneCommon {

class LogFilters {
public:
    static inline const std::string KestrowCommon = "KESTROW_COMMON:";
};

} // namespace CorvaneCommon
