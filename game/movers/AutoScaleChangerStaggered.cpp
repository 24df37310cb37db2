/*
 * Runs a wave of scaling across the followers: Start measures how far each one stands from the
 * changer's target, StartScale turns those distances into start times, and Update samples the
 * changer's curve per follower until the last is done. The two float arrays run parallel to
 * followers, so Start must have sized them before StartScale does anything.
 */
#include "game/movers/AutoScaleChangerStaggered.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/core/D.h"
#include "game/movers/AutoScaleChanger.h"

void AutoScaleChangerStaggered::Reflect(eng::TypeBuilder<AutoScaleChangerStaggered>& t) {
    t.Base<eng::Behaviour>()
        .Field("scaleChanger", &AutoScaleChangerStaggered::scaleChanger)
        .Field("followers", &AutoScaleChangerStaggered::followers)
        .Field("delay", &AutoScaleChangerStaggered::delay)
        .Field("autoInitialise", &AutoScaleChangerStaggered::autoInitialise)
        .Field("snapping", &AutoScaleChangerStaggered::snapping)
        .Field("reverting", &AutoScaleChangerStaggered::reverting)
        .Field("pending", &AutoScaleChangerStaggered::pending)
        .Target("StartScale", &AutoScaleChangerStaggered::StartScale);
}

void AutoScaleChangerStaggered::Start() {
    _startTimes.assign(followers.size(), 0.0f);
    _diffs.assign(followers.size(), 0.0f);
    AutoScaleChanger* changer = scaleChanger.get();
    if (!changer) {
        D::Error("AutoScaleChangerStaggered on", gameObject()->name(), "has no scaleChanger", gameObject());
        return;
    }
    const eng::Vector3 origin = changer->targetTransform()->position();
    for (std::size_t i = 0; i < followers.size(); ++i) {
        eng::Transform* f = followers[i].get();
        if (!f) continue;
        _diffs[i] = glm::length(f->position() - origin);
        if (autoInitialise && changer->startPoint) f->SetLocalScale(changer->startPoint->localScale());
    }
    // The bracket held here covers the whole wave, so the changer is told not to refresh
    // navigation itself.
    changer->refreshNavOnTrigger = false;
}

void AutoScaleChangerStaggered::StartScale() {
    AutoScaleChanger* changer = scaleChanger.get();
    // Sizes differ before Start has run with followers set, or after followers was edited, and the
    // loop below could then index past the arrays.
    if (!changer || _startTimes.size() != followers.size()) return;
    const float now = eng::Time::time();
    // With delay 0.2, a follower 3 units away starts 0.6 seconds after now.
    for (std::size_t i = 0; i < followers.size(); ++i) _startTimes[i] = now + _diffs[i] * delay;
    changer->StartScale();
    _nav.Open(changer->gameObject());
    snapping = true;
    reverting = false;
    pending = true;
}

void AutoScaleChangerStaggered::Update() {
    if (!pending) return;
    AutoScaleChanger* changer = scaleChanger.get();
    bool allDone = true;
    for (std::size_t i = 0; i < followers.size() && i < _startTimes.size(); ++i) {
        eng::Transform* f = followers[i].get();
        // Skipped followers leave allDone set, so a lost follower or changer cannot hold the
        // navigation bracket open.
        if (!changer || !f || (!snapping && !reverting)) continue;
        const float t = changer->GetNormalizedTime(_startTimes[i]);
        f->SetLocalScale(changer->GetTargetPosition(snapping, t));
        if (t < 1.0f) allDone = false;
    }
    if (allDone) {
        snapping = reverting = pending = false;
        _nav.Close();
    }
}

ENG_REGISTER_TYPE(AutoScaleChangerStaggered);
