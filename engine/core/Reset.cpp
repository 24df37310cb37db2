/*
 * Collects reset callbacks and runs them by ascending order, with ties in the order of
 * registration.
 */
#include "engine/core/Reset.h"

#include <algorithm>
#include <vector>

namespace eng {
namespace {
struct Entry {
    int order;
    int sequence;
    std::function<void()> reset;
};
std::vector<Entry>& Entries() {
    // Built on first use, so static initialisers in other source files can register whatever order
    // they run in.
    static std::vector<Entry> entries;
    return entries;
}
} // namespace

void RegisterReset(int order, std::function<void()> reset) {
    auto& e = Entries();
    e.push_back({order, static_cast<int>(e.size()), std::move(reset)});
}

void ResetRuntime() {
    // Walks a copy, so a callback that registers another does not disturb the loop.
    auto entries = Entries();
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.order < b.order; });
    for (auto& e : entries) e.reset();
}

} // namespace eng
