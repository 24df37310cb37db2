#pragma once
// The easing rule every timed animator shares: a curve value a in 0..1 goes
// from `from` to `to`; above 1 it carries on past `to` by up to one more
// length; below 0 it stays at `from` (never undershoots the start).
#include <algorithm>

namespace movers {

template <class V>
V Overshoot(const V& from, const V& to, float a) {
    V out = from + (to - from) * std::clamp(a, 0.0f, 1.0f);
    if (a > 1.0f) out = out + (to - from) * std::clamp(a - 1.0f, 0.0f, 1.0f);
    return out;
}

} // namespace movers
