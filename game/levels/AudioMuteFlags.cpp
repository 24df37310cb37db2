/*
 * Unmutes music and sound in memory when the engine resets.
 */
#include "game/levels/AudioMuteFlags.h"

#include "engine/core/Reset.h"

namespace {
const eng::ResetRegistration s_reset(100, [] {
    AudioMuteFlags::musicMuted = false;
    AudioMuteFlags::soundMuted = false;
});
} // namespace
