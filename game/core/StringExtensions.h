#pragma once
// Text helpers of the common core.
#include <string>
#include <string_view>

namespace CorvaneCommon {

class StringExtensions {
public:
    static constexpr char underScore = '_';
    static constexpr char fullStop = '.';
    static constexpr char hyphen = '-';

    // The analytics form of an event name: the first character lower-cased
    // (ASCII only, whatever the process's locale), every later '.' and '-'
    // made '_'; everything else as it is. "" stays "".
    static std::string FixEventNameForCA(std::string_view inputStr);
};

} // namespace CorvaneCommon
