/*
 * Moves a group of followers by sampling the master mover's path once per follower, each with its
 * own start time. Start measures every follower's offset from the master's target and sizes the
 * per-follower arrays, so it has to run before a move is started. StartMove and StartReverseMove
 * turn those offsets into start times, start the master and call Begin, which resets the progress
 * flags and sets pending. Update then places the followers each frame until none is still moving.
 */
#include "game/movers/AutoMoverStaggered.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/audio/StaggeredMoverCustomAudio.h"
#include "game/core/D.h"
#include "game/movers/AutoMover.h"
#include "game/particles/ParticleCollection.h"

void AutoMoverStaggered::Reflect(eng::TypeBuilder<AutoMoverStaggered>& t) {
    t.Base<eng::Behaviour>()
        .Field("mover", &AutoMoverStaggered::mover)
        .Field("followers", &AutoMoverStaggered::followers)
        .Field("delay", &AutoMoverStaggered::delay)
        .Field("snapping", &AutoMoverStaggered::snapping)
        .Field("reverting", &AutoMoverStaggered::reverting)
        .Field("pending", &AutoMoverStaggered::pending)
        .Field("reconfiguresNav", &AutoMoverStaggered::reconfiguresNav)
        .Field("applyStartPositionToMaster", &AutoMoverStaggered::applyStartPositionToMaster)
        .Field("playCustomShotOnStart", &AutoMoverStaggered::playCustomShotOnStart)
        .Field("playCustomShotOnEnd", &AutoMoverStaggered::playCustomShotOnEnd)
        .Field("muteAudio", &AutoMoverStaggered::muteAudio)
        .Target("StartMove", &AutoMoverStaggered::StartMove)
        .Target("StartReverseMove", &AutoMoverStaggered::StartReverseMove);
}

void AutoMoverStaggered::Start() {
    _customMoverAudio = gameObject()->GetComponent<StaggeredMoverCustomAudio>();
    const std::size_t n = followers.size();
    _startTimes.assign(n, 0.0f);
    _diffs.assign(n, eng::Vector3(0.0f));
    _hasStartedMoving.assign(n, false);
    _hasFinishedMoving.assign(n, false);
    _done.assign(n, true);
    AutoMover* master = mover.get();
    if (!master) {
        D::Error("AutoMoverStaggered on", gameObject()->name(), "has no mover", gameObject());
        return;
    }
    // The master's own start may not have run yet.
    master->ApplyDefaults();
    if (!master->startPoint) D::Error("AutoMoverStaggered on", gameObject()->name(), "needs its mover's startPoint", gameObject());
    // Offsets are taken from where the master's target stands now, so this is read before
    // ApplyStartPosition can move it.
    const eng::Vector3 origin = master->targetTransform()->position();
    const eng::Vector3 start = master->startPoint ? master->startPoint->position() : origin;
    for (std::size_t i = 0; i < n; ++i) {
        eng::Transform* f = followers[i].get();
        if (!f) continue;
        _diffs[i] = f->position() - origin;
        f->SetPosition(start + _diffs[i]);
    }
    // The group has its own bracket, governed by reconfiguresNav, so the master must not open a
    // second one for the same move.
    master->refreshNavOnTrigger = false;
    if (applyStartPositionToMaster) master->ApplyStartPosition();
}

void AutoMoverStaggered::Begin() {
    std::fill(_hasStartedMoving.begin(), _hasStartedMoving.end(), false);
    std::fill(_hasFinishedMoving.begin(), _hasFinishedMoving.end(), false);
    std::fill(_done.begin(), _done.end(), false);
    if (reconfiguresNav) _nav.Open(mover->gameObject());
    pending = true;
}

void AutoMoverStaggered::StartMove() {
    // Unequal sizes mean Start has not run or followers was edited since; indexing the arrays
    // would then go out of range.
    if (!mover || _startTimes.size() != followers.size()) return;
    const float now = eng::Time::time();
    // With a delay of 0.2, a follower 3 units away that is triggered at time 10 starts at 10.6.
    for (std::size_t i = 0; i < followers.size(); ++i) _startTimes[i] = now + glm::length(_diffs[i]) * delay;
    mover->StartMove();
    Begin();
    snapping = true;
    reverting = false;
}

void AutoMoverStaggered::StartReverseMove() {
    if (!mover || _startTimes.size() != followers.size()) return;
    const float now = eng::Time::time();
    float farthest = 0.0f;
    for (const auto& d : _diffs) farthest = std::max(farthest, glm::length(d) * delay);
    // Distances of 1 and 3 with a delay of 0.2 give farthest = 0.6: the far follower starts at
    // once and the near one 0.4 seconds later.
    for (std::size_t i = 0; i < followers.size(); ++i) _startTimes[i] = now + (farthest - glm::length(_diffs[i]) * delay);
    mover->StartReverseMove();
    Begin();
    reverting = true;
    snapping = false;
}

void AutoMoverStaggered::PlayNote() {
    if (StaggeredMoverCustomAudio* audio = _customMoverAudio.get()) audio->PlayNextNote();
}

void AutoMoverStaggered::Update() {
    if (!pending) return;
    AutoMover* master = mover.get();
    bool allDone = true;
    for (std::size_t i = 0; i < followers.size() && i < _done.size(); ++i) {
        if (_done[i]) continue;
        eng::Transform* f = followers[i].get();
        // A lost master or follower counts as done, so one missing object cannot keep the move
        // pending and the bracket open.
        if (!master || !f || (!snapping && !reverting)) {
            _done[i] = true;
            continue;
        }
        const bool forward = snapping;
        const float t = master->GetNormalizedTime(_startTimes[i]);
        // Tested before the t >= 1 branch, so a long frame that skips from below 0.9 to the end
        // still plays its note.
        if (forward && t >= 0.9f && !_hasFinishedMoving[i]) {
            _hasFinishedMoving[i] = true;
            if (!muteAudio && playCustomShotOnEnd) PlayNote();
        }
        if (t >= 1.0f) {
            // Sampled at exactly 1, so the resting place does not depend on how far the last frame
            // ran over.
            f->SetPosition(master->GetTargetPosition(forward, 1.0f) + _diffs[i]);
            _done[i] = true;
            continue;
        }
        f->SetPosition(master->GetTargetPosition(forward, t) + _diffs[i]);
        if (t > 0.0f && !_hasStartedMoving[i]) {
            _hasStartedMoving[i] = true;
            // Notes belong to forward moves only, while particles play in both directions.
            if (forward && !muteAudio && playCustomShotOnStart) PlayNote();
            if (auto* particles = f->gameObject()->GetComponent<ParticleCollection>()) {
                if (forward) particles->PlayStartParticle();
                else particles->PlayEndParticle();
            }
        }
        allDone = false;
    }
    // Followers that finish in this frame leave allDone true, so the bracket closes in the same
    // frame as the last arrival.
    if (allDone) {
        snapping = reverting = pending = false;
        if (reconfiguresNav) _nav.Close();
    }
}

ENG_REGISTER_TYPE(AutoMoverStaggered);
