/*
 * Keeps both settings in one function-local struct, built on first use; setters store only values
 * in range, so getters return them unchecked.
 */
#include "engine/render/QualitySettings.h"

#include "engine/core/Reset.h"
#include "engine/math/Math.h"

namespace eng {

namespace {
struct QualityState {
    int antiAliasing = 0;
    int vSyncCount = 0;
};
QualityState& State() {
    static QualityState s;
    return s;
}
const ResetRegistration s_reset(100, [] { QualitySettings::Reset(); });
} // namespace

int QualitySettings::antiAliasing() { return State().antiAliasing; }

void QualitySettings::SetAntiAliasing(int samples) {
    int v = 0;
    // Ascending order leaves the largest level reached: 5 passes 2 and 4 and gives 4, while 1 or a
    // negative count stays 0.
    for (int allowed : {2, 4, 8})
        if (samples >= allowed) v = allowed;
    State().antiAliasing = v;
}

int QualitySettings::vSyncCount() { return State().vSyncCount; }
void QualitySettings::SetVSyncCount(int count) { State().vSyncCount = math::Clamp(count, 0, 4); }
void QualitySettings::Reset() { State() = QualityState{}; }

} // namespace eng
