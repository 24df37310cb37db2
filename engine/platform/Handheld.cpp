/*
 * Counts vibrations in one process-wide number, which a reset sets back to zero.
 */
#include "engine/platform/Handheld.h"

#include "engine/core/Reset.h"

namespace eng {

namespace {
int s_vibrations = 0;
const ResetRegistration s_reset(100, [] { Handheld::Reset(); });
} // namespace

void Handheld::Vibrate() { ++s_vibrations; }
int Handheld::vibrations() { return s_vibrations; }
void Handheld::Reset() { s_vibrations = 0; }

} // namespace eng
