/*
 * Holds the counters behind the navigation epochs; they only count up until the registered reset
 * puts all three back to 1.
 */
#include "game/nav/NavEpoch.h"

#include "engine/core/Reset.h"

namespace {
std::uint64_t s_destroyed = 1;
std::uint64_t s_edited = 1;
std::uint64_t s_links = 1;
eng::ResetRegistration s_reset(100, [] {
    s_destroyed = 1;
    s_edited = 1;
    s_links = 1;
});
} // namespace

std::uint64_t NavEpoch::destroyed() { return s_destroyed; }
std::uint64_t NavEpoch::edited() { return s_edited; }
void NavEpoch::NotifyDestroyed() {
    ++s_destroyed;
    // Also counted as an edit, so copies checked only against that count go stale.
    ++s_edited;
}
void NavEpoch::NotifyEdited() { ++s_edited; }
std::uint64_t NavEpoch::links() { return s_links; }
void NavEpoch::NotifyLinksChanged() { ++s_links; }
