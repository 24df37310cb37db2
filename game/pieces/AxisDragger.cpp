/*
 * Turns touch positions into a bounded, speed-limited slide and then a settle, with positions kept
 * in the space of the piece's parent. Drag only works out where the piece should go; Update moves
 * the transform there, records the motion in dragHistory and drives glow, handle animations and
 * sound. Snap passes the current position and momentum to the sliders, and Update advances them
 * until they rest and then ends the move through EndSnapping. The base flags _dragging and
 * _snapping select the branch in Update, and a lock found there turns a running drag into a snap.
 */
#include "game/pieces/AxisDragger.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/audio/MoverAudio.h"
#include "game/audio/MoverAudioPresets.h"
#include "game/character/BaseLocomotion.h"
#include "game/pieces/Draggable.h"

namespace {
// A piece this close to its rounded target lands on it exactly.
constexpr float kLanding = 0.1f;

// Rounds to the nearest quarter: 1.3 becomes 5.2, then 5, then 1.25. Exact ties go to the even
// quarter count, so 1.125 gives 1.0.
float RoundQuarter(float v) { return eng::math::RoundHalfEven(v * 4.0f) / 4.0f; }

// Without a parent, local space is world space, so the point passes through unchanged.
eng::Vector3 ToParent(const eng::Transform* t, eng::Vector3 world) {
    const eng::Transform* parent = t->parent();
    return parent ? parent->InverseTransformPoint(world) : world;
}
eng::Vector3 ToWorld(const eng::Transform* t, eng::Vector3 local) {
    const eng::Transform* parent = t->parent();
    return parent ? parent->TransformPoint(local) : local;
}
} // namespace

void AxisDragger::Reflect(eng::TypeBuilder<AxisDragger>& t) {
    t.Base<Dragger>()
        .Field("dragX", &AxisDragger::dragX)
        .Field("xMin", &AxisDragger::xMin)
        .Field("xMax", &AxisDragger::xMax)
        .Field("dragY", &AxisDragger::dragY)
        .Field("yMin", &AxisDragger::yMin)
        .Field("yMax", &AxisDragger::yMax)
        .Field("dragZ", &AxisDragger::dragZ)
        .Field("zMin", &AxisDragger::zMin)
        .Field("zMax", &AxisDragger::zMax)
        .Field("points", &AxisDragger::points)
        .Field("doCharacterCollision", &AxisDragger::doCharacterCollision)
        .Field("maxSpeed", &AxisDragger::maxSpeed)
        .Field("dragHistory", &AxisDragger::dragHistory)
        .Field("notchedSliderX", &AxisDragger::notchedSliderX)
        .Field("notchedSliderY", &AxisDragger::notchedSliderY)
        .Field("notchedSliderZ", &AxisDragger::notchedSliderZ)
        .Field("disableBounce", &AxisDragger::disableBounce)
        .Field("startPosition", &AxisDragger::startPosition)
        .Field("dragPosition", &AxisDragger::dragPosition)
        .Field("targetPosition", &AxisDragger::targetPosition)
        .Field("offset", &AxisDragger::offset);
}

void AxisDragger::Awake() { _moverAudio = gameObject()->GetComponent<MoverAudio>(); }

// Boxes and walkers are gathered only here, so ones created later take no part in
// DoCollisionCheck.
void AxisDragger::Start() {
    startPosition = dragPosition = targetPosition = transform()->localPosition();
    if (doCharacterCollision) {
        _childColliders.clear();
        for (eng::BoxCollider* box : gameObject()->GetComponentsInChildren<eng::BoxCollider>())
            _childColliders.emplace_back(box);
        _collidableEntities.clear();
        for (BaseLocomotion* walker : eng::FindObjectsOfType<BaseLocomotion>()) _collidableEntities.emplace_back(walker);
    }
    bool any = false;
    eng::Vector3 lo{0.0f}, hi{0.0f};
    for (const auto& ref : points) {
        const eng::Transform* point = ref.get();
        if (!point) continue;
        eng::Vector3 p = ToParent(transform(), point->position());
        // The first live point seeds both corners, which keeps the zero start values out of the
        // result: points at 2 and 5 give 2 to 5, not 0 to 5.
        lo = any ? glm::min(lo, p) : p;
        hi = any ? glm::max(hi, p) : p;
        any = true;
    }
    if (any) {
        // Live points override the bound fields on all three axes; with none, the fields stay as
        // they were set.
        xMin = RoundQuarter(lo.x), xMax = RoundQuarter(hi.x);
        yMin = RoundQuarter(lo.y), yMax = RoundQuarter(hi.y);
        zMin = RoundQuarter(lo.z), zMax = RoundQuarter(hi.z);
    }
}

// A piece without a Draggable is never locked, unlike in TargetAllowsDrag, which answers false for
// it.
bool AxisDragger::Locked() {
    Draggable* d = targetDraggable();
    return d && !d->AllowDrag();
}

// Compares exactly, so a piece 0.01 above its bound is not at the minimum. With neither x nor y
// enabled, z is tested.
bool AxisDragger::AtMinimum() const {
    int axis = dragX ? 0 : dragY ? 1 : 2;
    return transform()->localPosition()[axis] == Min(axis);
}

void AxisDragger::StartDrag(eng::Vector3 position) {
    if (Locked()) return;
    // Read before the base StartDrag changes the flags. A grab during a settle continues the same
    // move, so its sound is not forced to start again.
    bool wasIdle = !_snapping && !_dragging;
    Dragger::StartDrag(position);
    if (MoverAudio* audio = _moverAudio.get(); audio && !audio->overrideEvents)
        MoverAudioPresets::UpdateMoverWithPreset(audio, MoverAudioPresets::MoverAudioPresetType::InteractiveDragger);
    startPosition = transform()->localPosition();
    // Keeps the gap between the piece's screen point and the finger, so grabbing it off centre
    // causes no jump. A piece at x 300 touched at 310 gives -10, and a finger at 330 then aims at
    // 320.
    if (eng::Camera* cam = eng::Camera::main()) offset = cam->WorldToScreenPoint(transform()->position()) - position;
    dragPosition = targetPosition = startPosition;
    dragHistory.ClearMomentum();
    if (wasIdle) UpdateAudio(true);
}

void AxisDragger::Drag(eng::Vector3 position, eng::Vector3) {
    if (Locked()) {
        targetPosition = transform()->localPosition();
        return;
    }
    // A touch refused at its start (or cancelled by a lock) becomes a drag
    // here: it opens the move, so the settle that closes it has a match.
    if (!_dragging) StartDrag(position);
    _snapping = false;
    _dragging = true;
    eng::Camera* cam = eng::Camera::main();
    if (!cam) return;
    eng::Ray ray = cam->ScreenPointToRay(position + offset);
    // Picks a plane that holds the enabled axes when one or two are on: normal z for x and y,
    // normal x for y and z, normal -y for z alone or with x. The normal is then turned with the
    // piece.
    eng::Vector3 localNormal = !dragZ ? eng::Vector3(0, 0, 1) : dragY ? eng::Vector3(1, 0, 0) : eng::Vector3(0, -1, 0);
    eng::Vector3 normal = eng::math::Normalized(eng::math::Rotate(transform()->rotation(), localNormal));
    eng::Vector3 here = transform()->position();
    float facing = glm::dot(ray.direction, normal);
    // A ray almost parallel to the plane would divide by nearly zero, and a distance of zero or
    // less puts the plane at or behind the ray's origin. Either way dragPosition keeps its last
    // value.
    if (std::abs(facing) > 1e-6f) {
        float distance = glm::dot(here - ray.origin, normal) / facing;
        if (distance > 0.0f) {
            eng::Vector3 hit = ToParent(transform(), ray.GetPoint(distance));
            // Starts from the current position so that disabled axes keep their coordinate.
            eng::Vector3 candidate = transform()->localPosition();
            for (int axis = 0; axis < 3; ++axis)
                if (Enabled(axis)) {
                    float v = hit[axis];
                    candidate[axis] = v < Min(axis) ? Min(axis) : v > Max(axis) ? Max(axis) : v;
                }
            // The move is refused as a whole, not per axis; the piece then keeps heading for the
            // last accepted dragPosition.
            bool refused = doCharacterCollision && DoCollisionCheck(ToWorld(transform(), candidate) - here);
            if (!refused) dragPosition = candidate;
        }
    }
    // With bounds 0 to 4, a hit at 5.3 is clamped to 4, while 2.6 stays as dragPosition and gets
    // the target 3. Ties go to the even unit, so 2.5 gives 2.
    for (int axis = 0; axis < 3; ++axis) targetPosition[axis] = eng::math::RoundHalfEven(dragPosition[axis]);
}

// Sweeps the piece's origin and each child box's origin along deltaPos, with a margin of one unit
// at both ends and to the side. Moving 2 along x from 0, a walker at x 2.5 lies between -1 and 3
// and blocks if it is less than 1 off the line.
bool AxisDragger::DoCollisionCheck(eng::Vector3 deltaPos) const {
    eng::Vector3 dir = eng::math::Normalized(deltaPos);
    std::vector<eng::Vector3> sweeps{transform()->position()};
    for (const auto& box : _childColliders)
        if (const eng::BoxCollider* b = box.get()) sweeps.push_back(b->transform()->position());
    for (eng::Vector3 p : sweeps)
        for (const auto& ref : _collidableEntities) {
            const BaseLocomotion* walker = ref.get();
            if (!walker) continue;
            eng::Vector3 e = walker->transform()->position();
            float b = glm::dot(dir, p), c = glm::dot(dir, e), d = glm::dot(dir, p + deltaPos);
            bool alongSweep = (b - 1.0f < c && c < d + 1.0f) || (b + 1.0f > c && d - 1.0f < c);
            // Removing the part along dir from both points leaves the sideways gap, compared
            // squared to spare a root.
            eng::Vector3 across = (e - dir * c) - (p - dir * b);
            if (alongSweep && glm::dot(across, across) < 1.0f) return true;
        }
    return false;
}

void AxisDragger::Update() {
    eng::Transform* t = transform();
    if (_dragging) {
        eng::Vector3 local = t->localPosition();
        eng::Vector3 step = dragPosition - local;
        for (int axis = 0; axis < 3; ++axis)
            if (!Enabled(axis)) step[axis] = 0.0f;
        // At maxSpeed 40 and a frame of 0.02 s the cap is 0.8, so a step of 2 is scaled by 0.4. A
        // zero step never reaches the division while the cap is not negative.
        float cap = maxSpeed * eng::Time::deltaTime();
        float length = glm::length(step);
        if (length > cap) step *= cap / length;
        local += step;
        // The distance covers all three axes. A piece held at 2.6 stays there, 0.4 from its target
        // 3, while one at 2.95 lands on 3.
        if (glm::length(local - targetPosition) < kLanding) local = targetPosition;
        t->SetLocalPosition(local);
        // Records where the piece really went, so the release momentum follows its capped speed
        // and not the finger's.
        dragHistory.AddDatum(eng::Time::time(), local);
        GlowFull();
    } else {
        GlowDecrease();
    }
    if (_snapping) {
        eng::Vector3 local = t->localPosition();
        for (int axis = 0; axis < 3; ++axis)
            if (Enabled(axis)) local[axis] = Slider(axis).Advance(t->parent());
        // An axis that settles early waits for the others, so the move ends once for all of them.
        bool rest = notchedSliderX.stationary() && notchedSliderY.stationary() && notchedSliderZ.stationary();
        // Written before EndSnapping, so navigation is told of the end with the piece already at
        // rest.
        t->SetLocalPosition(local);
        if (rest) {
            // Clears the audio memory for the next move. EndSnapping also clears _snapping, which
            // keeps the audio update below from following the stop notice.
            _lastParam = -1.0f;
            EndSnapping();
            if (MoverAudio* audio = _moverAudio.get()) audio->NotifyStopMoveInteractive();
        }
    }
    if (Locked()) {
        if (_dragging) CancelDrag();
        // _handlesActive remembers the last state, so each animation plays only on a change and a
        // piece that starts unlocked plays none.
        if (_handlesActive) {
            _handlesActive = false;
            PlayAnimationInChildren("Close");
        }
    } else if (!_handlesActive) {
        _handlesActive = true;
        PlayAnimationInChildren("Open");
    }
    if (_snapping || _dragging) UpdateAudio(false);
}

// Also the end of a cancelled drag, through CancelDrag, so a cancelled touch settles just like a
// released one.
void AxisDragger::Snap() {
    Dragger::Snap();
    dragHistory.DecayMomentum(0.0f);
    eng::Vector3 local = transform()->localPosition();
    eng::Vector3 momentum = dragHistory.momentum();
    for (int axis = 0; axis < 3; ++axis) {
        if (!Enabled(axis)) continue;
        StartSlider(Slider(axis), local[axis], momentum[axis], Min(axis), Max(axis));
        if (disableBounce) Slider(axis).DisableEdgeBounce();
    }
}

// Position, speed and bounds are all replaced before Start, so nothing of them remains from an
// earlier settle.
void AxisDragger::StartSlider(NotchedSlider& slider, float pos, float speed, float min, float max) {
    slider.pos = pos;
    slider.vel = speed;
    slider.min = min;
    slider.max = max;
    slider.Start();
}

void AxisDragger::UpdateAudio(bool forcePlay) {
    MoverAudio* audio = _moverAudio.get();
    if (!audio) return;
    float range = 0.0f, magnitude = 0.0f;
    // Only the first enabled axis drives the sound: a piece sliding along x and z is heard by its
    // x alone.
    int axis = FirstEnabledAxis();
    if (axis >= 0) {
        range = Max(axis) - Min(axis);
        // Equal bounds give no path to travel: the piece is at its start.
        magnitude = range > 0.0f ? (transform()->localPosition()[axis] - Min(axis)) / range : 0.0f;
    }
    // A negative value means no earlier sample, so the first call reports direction 0. With bounds
    // 0 to 8, going from 2 to 4 changes the magnitude from 0.25 to 0.5 and gives direction 1.
    if (_lastParam < 0.0f) _lastParam = magnitude;
    int direction = magnitude > _lastParam ? 1 : magnitude < _lastParam ? -1 : 0;
    audio->NotifyMoveInteractive(magnitude, direction, static_cast<int>(std::trunc(range)), forcePlay);
    _lastParam = magnitude;
}

// Children lacking the named state keep playing what they were; the others are stopped and rewound
// so the clip runs from its beginning.
void AxisDragger::PlayAnimationInChildren(std::string_view animationName) {
    for (eng::Animation* anim : gameObject()->GetComponentsInChildren<eng::Animation>()) {
        eng::AnimationState* state = anim->GetState(animationName);
        if (!state) continue;
        anim->Stop();
        state->SetTime(0.0f);
        anim->Play(animationName);
    }
}

ENG_REGISTER_TYPE(AxisDragger);
