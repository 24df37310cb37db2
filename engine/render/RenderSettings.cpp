/*
 * Keeps one ambient colour in a function-local static, built on first use; Reset, also handed to
 * ResetRegistration, puts the default back for the whole process.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/Reset.h"

namespace eng {

namespace {
constexpr Color kDefaultAmbient{0.2f, 0.2f, 0.2f, 1.0f};
Color& Ambient() {
    static Color c = kDefaultAmbient;
    return c;
}
const ResetRegistration s_reset(100, [] { RenderSettings::Reset(); });
} // namespace

Color RenderSettings::ambientLight() { return Ambient(); }
void RenderSettings::SetAmbientLight(Color c) { Ambient() = c; }
void RenderSettings::Reset() { Ambient() = kDefaultAmbient; }

} // namespace eng
