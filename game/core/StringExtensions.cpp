#include "game/core/StringExtensions.h"

namespace CorvaneCommon {

namespace {
// Not std::tolower: its answer follows the global locale (a Turkish one lowers 'I' to a dotless i).
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
} // namespace

std::string StringExtensions::FixEventNameForCA(std::string_view inputStr) {
    std::string out(inputStr);
    if (out.empty()) return out;
    out[0] = LowerAscii(out[0]);
    for (std::size_t i = 1; i < out.size(); ++i)
        if (out[i] == fullStop || out[i] == hyphen) out[i] = underScore;
    return out;
}

} // namespace CorvaneCommon
