/*
 * Plays animation clips on an object and its children by blending the enabled states into one pose
 * each frame. The frame phase calls StepAll, which steps the active components: Advance moves the
 * times and gathers events, UpdateFades moves the weights, and ApplyPose mixes the curves by layer
 * and writes the result. Object activation and event handlers come last, because they run foreign
 * code that may destroy the component. States are made from the clip fields by SyncClipFields,
 * which the queries call first. Whatever weight the states leave unused goes to a rest value,
 * taken when a property is first driven.
 */
#include "engine/anim/Animation.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Reset.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/LiveList.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace eng {

namespace {

// Declared early because Registry passes it on and its own body calls Registry.
void StepAll();

// A local static is built on first use, so it does not depend on the order in which static objects
// of different files are made.
LiveList<Animation>& Registry() {
    static LiveList<Animation> r(FramePhase::Animation, StepAll);
    return r;
}

const ResetRegistration s_reset(100, [] { Registry().Reset(); });

void StepAll() {
    const float dt = Time::deltaTime();
    // Walks a snapshot because a Step can run callbacks that create, destroy or disable
    // components. Each entry is therefore tested just before its turn.
    const auto snapshot = Registry().Snapshot();
    for (auto& a : snapshot)
        if (a && a->isActiveAndEnabled()) a->Step(dt);
}

// The most event passes one state fires in one step (a tiny looping clip
// under a huge step must not flood the frame).
constexpr int kMaxEventsPerStep = 10000;

// Callers pass the result of EffectiveWrap, so Default has already been replaced by a real mode.
bool IsClamped(ClipWrapMode m) { return m != ClipWrapMode::Loop && m != ClipWrapMode::PingPong; }

// Rotations are packed as x, y, z, w so that they share the Vector4 sums with single numbers,
// which use x alone.
Vector4 FromQuat(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
// The quaternion constructor takes w first. Weighted sums are not of unit length, hence the
// normalising.
Quaternion ToQuat(const Vector4& v) { return glm::normalize(Quaternion(v.w, v.x, v.y, v.z)); }

// Relies on the X, Y and Z kinds of a property being consecutive enumerators: Z less X gives index
// 2.
int Axis(ClipProperty k, ClipProperty first) { return static_cast<int>(k) - static_cast<int>(first); }

} // namespace

ENG_REGISTER_ENUM(PlayMode, {{"StopSameLayer", PlayMode::StopSameLayer}, {"StopAll", PlayMode::StopAll}});

void Animation::Reflect(TypeBuilder<Animation>& t) {
    t.Base<Behaviour>()
        .Field("clips", &Animation::clips)
        .Field("clip", &Animation::clip)
        .Field("playAutomatically", &Animation::playAutomatically)
        .Field("wrapMode", &Animation::wrapMode);
}
ENG_REGISTER_TYPE(Animation);

// One pass of the play head over an event, gathered by Advance and fired later by FireEvents. The
// time is the state's running time, not wrapped into the clip, and serves for sorting.
struct Animation::PendingEvent {
    float when = 0;
    std::shared_ptr<const AnimationClip> clip; // keeps the event alive while handlers run
    const AnimationEvent* event = nullptr;
};

// The running mix of one property during one ApplyPose. Layers add to value from the highest down
// and raise used towards 1; the additive sums are kept apart and applied when the property is
// written.
struct Animation::Accumulator {
    PropertyKey key;
    ClipProperty kind = ClipProperty::PositionX;
    Transform* transform = nullptr;
    Ref<Component> component;
    float* field = nullptr;
    Vector4 rest{0.0f};
    // Angles of the rest rotation, for the axes a clip has no curve for.
    Vector3 restEuler{0.0f};
    Vector4 value{0.0f};
    float used = 0;          // weight taken by the layers so far
    int layer = -1;          // index of the layer being summed
    // Sum of weight times value within the current layer, not yet divided by layerSum.
    Vector4 layerValue{0.0f};
    float layerSum = 0;
    float addScalar = 0;
    Quaternion addRotation{1, 0, 0, 0};
};

std::size_t Animation::PropertyKeyHash::operator()(const PropertyKey& k) const noexcept {
    return std::hash<const void*>()(k.target) * 31u + static_cast<std::size_t>(k.channel);
}

Animation::~Animation() { Registry().Leave(this); }

void Animation::Awake() {
    Registry().Join(this);
    SyncClipFields();
}

// Syncs again because the clip fields may have changed since Awake. Play without a name starts the
// state of the clip field.
void Animation::OnEnable() {
    SyncClipFields();
    if (playAutomatically && clip) Play();
}

// ---- states -------------------------------------------------------------

void Animation::SyncClipFields() const {
    // Adds a state for each clip not seen before. Clips seen once are remembered, so a state taken
    // out by RemoveClip does not come back at the next query. Of two different clips with the same
    // name, the later takes over the state of the earlier, as AddClip goes by name.
    auto sync = [&](const Asset<AnimationClip>& a) {
        const AnimationClip* c = a.get();
        if (!c || std::find(_syncedClips.begin(), _syncedClips.end(), c) != _syncedClips.end()) return;
        _syncedClips.push_back(c);
        for (auto& s : _states)
            if (s->clip() == c) return;
        const_cast<Animation*>(this)->AddClip(a.shared(), c->name);
    };
    for (auto& a : clips) sync(a);
    sync(clip);
}

// Returns null for a missing clip. A known name reuses its state object, so pointers handed out
// before stay valid; they also survive growth of the list, since each state has its own
// allocation.
AnimationState* Animation::AddClip(std::shared_ptr<const AnimationClip> c, std::string name) {
    if (!c) {
        Log::Error("Animation on '" + objectName() + "': AddClip without a clip", this);
        return nullptr;
    }
    if (name.empty()) name = c->name;
    for (auto& s : _states) {
        if (s->name() != name) continue;
        // Same name: the state starts over with the new clip.
        s->SetClip(std::move(c));
        s->SetTime(0);
        s->_enabled = false;
        s->_weight = 1;
        s->_fading = s->_stopWhenFaded = false;
        s->_mixing.clear();
        return s.get();
    }
    _states.push_back(std::make_unique<AnimationState>(std::move(name), std::move(c)));
    return _states.back().get();
}

// Destroys the state, so pointers to it from AddClip or GetState must not be used afterwards.
void Animation::RemoveClip(std::string_view name) {
    std::erase_if(_states, [&](const std::unique_ptr<AnimationState>& s) { return s->name() == name; });
}

int Animation::GetClipCount() const {
    SyncClipFields();
    return static_cast<int>(_states.size());
}

AnimationState* Animation::GetState(std::string_view name) {
    SyncClipFields();
    for (auto& s : _states)
        if (s->name() == name) return s.get();
    return nullptr;
}

const AnimationState* Animation::GetState(std::string_view name) const {
    return const_cast<Animation*>(this)->GetState(name);
}

Animation::Iterator Animation::begin() const {
    SyncClipFields();
    return Iterator(_states.cbegin());
}

// Does not sync, so begin has to be called first, as a range-for does: a state added by the sync
// could move the list and leave an earlier end iterator dangling.
Animation::Iterator Animation::end() const { return Iterator(_states.cend()); }

// The state's own mode wins over the component's; if both are Default, the clip plays once.
ClipWrapMode Animation::EffectiveWrap(const AnimationState& s) const {
    if (s._wrapMode != ClipWrapMode::Default) return s._wrapMode;
    if (wrapMode != ClipWrapMode::Default) return wrapMode;
    return ClipWrapMode::Once;
}

// The stored time of a looping state keeps growing and is folded into the clip only here. With
// length 2 and time 2.5, Loop samples at 0.5, PingPong at 1.5 on its way back, and the other modes
// at 2. An empty clip samples at 0.
float Animation::SampleTime(const AnimationState& s) const {
    const float len = s.length();
    if (len <= 0) return 0;
    switch (EffectiveWrap(s)) {
    case ClipWrapMode::Loop: return math::Repeat(s._time, len);
    case ClipWrapMode::PingPong: return math::PingPong(s._time, len);
    default: return math::Clamp(s._time, 0.0f, len);
    }
}

// ---- playing ------------------------------------------------------------

void Animation::StopState(AnimationState& s) {
    s._enabled = false;
    s.SetTime(0);
    s._fading = s._stopWhenFaded = false;
}

bool Animation::Play(std::string_view name, PlayMode mode) {
    SyncClipFields();
    AnimationState* state = nullptr;
    if (name.empty()) {
        // Looks for the clip itself and not its name, since AddClip may have stored it under
        // another one.
        for (auto& s : _states)
            if (clip && s->clip() == clip.get()) state = s.get();
        if (!state) {
            Log::Warning("Animation on '" + objectName() + "' has no default clip to play", this);
            return false;
        }
    } else {
        state = GetState(name);
        if (!state) {
            Log::Warning("Animation on '" + objectName() + "' has no clip \"" + std::string(name) + "\" to play", this);
            return false;
        }
    }
    // Also rewinds states that were already off. The chosen state is not rewound, so calling Play
    // on one that is running does not restart it.
    for (auto& s : _states)
        if (s.get() != state && (mode == PlayMode::StopAll || s->_layer == state->_layer)) StopState(*s);
    state->_enabled = true;
    state->SetWeight(1);
    return true;
}

bool Animation::CrossFade(std::string_view name, float fadeLength, PlayMode mode) {
    if (fadeLength <= 0) return Play(name, mode);
    AnimationState* state = GetState(name);
    if (!state) {
        Log::Warning("Animation on '" + objectName() + "' has no clip \"" + std::string(name) + "\" to fade to", this);
        return false;
    }
    // A stopped state fades in from 0, while one already playing goes on from its present weight,
    // without a jump.
    if (!state->_enabled) {
        state->_enabled = true;
        state->_weight = 0;
    }
    state->_fading = true;
    state->_fadeTarget = 1;
    // The speed is set so that the fade takes fadeLength whatever the start: from weight 0.25 over
    // 0.5 seconds it is 0.75 / 0.5 = 1.5 per second.
    state->_fadeSpeed = std::fabs(1 - state->_weight) / fadeLength;
    // Takes back the stop that an earlier CrossFade to another state may have ordered.
    state->_stopWhenFaded = false;
    for (auto& s : _states) {
        if (s.get() == state || !s->_enabled) continue;
        if (mode != PlayMode::StopAll && s->_layer != state->_layer) continue;
        s->_fading = true;
        s->_fadeTarget = 0;
        // Each state gets its own speed, so all the fades of this call end together.
        s->_fadeSpeed = std::fabs(s->_weight) / fadeLength;
        s->_stopWhenFaded = true;
    }
    return true;
}

// Unlike CrossFade, leaves the other states as they are. A state faded to 0 here stays enabled: it
// drops out of the pose, but its time runs on and its events still fire.
bool Animation::Blend(std::string_view name, float targetWeight, float fadeLength) {
    AnimationState* state = GetState(name);
    if (!state) {
        Log::Warning("Animation on '" + objectName() + "' has no clip \"" + std::string(name) + "\" to blend", this);
        return false;
    }
    if (!state->_enabled) {
        state->_enabled = true;
        state->_weight = 0;
    }
    if (fadeLength <= 0) {
        state->SetWeight(targetWeight);
        return true;
    }
    state->_fading = true;
    state->_fadeTarget = targetWeight;
    state->_fadeSpeed = std::fabs(targetWeight - state->_weight) / fadeLength;
    state->_stopWhenFaded = false;
    return true;
}

void Animation::Stop() {
    for (auto& s : _states) StopState(*s);
}

void Animation::Stop(std::string_view name) {
    if (AnimationState* s = GetState(name)) StopState(*s);
}

void Animation::Rewind() {
    for (auto& s : _states) s->SetTime(0);
}

void Animation::Rewind(std::string_view name) {
    if (AnimationState* s = GetState(name)) s->SetTime(0);
}

// Tells whether the state is enabled, whatever its weight.
bool Animation::IsPlaying(std::string_view name) const {
    const AnimationState* s = GetState(name);
    return s && s->_enabled;
}

bool Animation::isPlaying() const {
    SyncClipFields();
    return std::any_of(_states.begin(), _states.end(), [](auto& s) { return s->_enabled; });
}

// Resolved targets are cached, so a path that now leads to another object is not noticed until
// this is called. The next ApplyPose then renews the bindings of the states that take part.
void Animation::Rebind() {
    for (auto& s : _states) s->_bound = false;
}

// ---- the frame step ----------------------------------------------------------

void Animation::Step(float dt) {
    SyncClipFields();
    std::vector<PendingEvent> events;
    for (auto& s : _states)
        if (s->_enabled) Advance(*s, dt, events);
    // Runs before the pose, so a state whose fade-out ends now is already stopped and has no share
    // in it. Events gathered for it above are still fired.
    UpdateFades(dt);
    ActiveChanges changes = ApplyPose();
    // These states are stopped only now, because ApplyPose skips disabled states and would have
    // missed their last frame.
    for (auto& s : _states) {
        if (!s->_stopAfterSample) continue;
        s->_stopAfterSample = false;
        StopState(*s);
    }
    // From here on callbacks run, and may destroy this component.
    Ref<Animation> self(this);
    ApplyActive(changes);
    FireEvents(self, events);
}

void Animation::Advance(AnimationState& s, float dt, std::vector<PendingEvent>& events) {
    const float len = s.length();
    const ClipWrapMode mode = EffectiveWrap(s);
    const float prev = s._time;
    const float cur = prev + dt * s._speed;
    s._time = cur;
    // Without movement, at zero speed or a zero time step, no event can be passed.
    if (cur == prev) return;
    const bool forward = cur > prev;
    const auto& clipEvents = s._clip->events();
    // Events before this index belong to states advanced earlier. The limit and the sort below
    // apply to this state's own.
    const std::size_t first = events.size();
    auto fire = [&](float when, const AnimationEvent& e) {
        if (events.size() - first >= static_cast<std::size_t>(kMaxEventsPerStep)) return false;
        events.push_back(PendingEvent{when, s._clip, &e});
        return true;
    };

    if (IsClamped(mode) || len <= 0) {
        // One pass: [prev, end] forward, [start, prev] backward; an end that
        // has been reached fires nothing more while the state holds it.
        const bool held = forward ? (prev >= len && s._endReached) : (prev <= 0 && s._endReached);
        const bool closed = forward ? cur >= len : cur <= 0;
        if (!held) {
            // The far edge of a step is left out so that no event fires twice: one at 0.5 is not
            // hit by the step from 0.25 to 0.5 but by the next one, from 0.5 on. At the end of the
            // clip no next step will pass it, so there the edge counts.
            for (auto& e : clipEvents) {
                bool hit;
                if (forward) {
                    const float hi = std::min(cur, len);
                    hit = e.time >= prev && (e.time < hi || (closed && e.time == hi));
                } else {
                    const float lo = std::max(cur, 0.0f);
                    hit = e.time <= prev && (e.time > lo || (closed && e.time == lo));
                }
                if (hit) fire(e.time, e);
            }
        }
        if (closed) s._endReached = true;
        if (mode == ClipWrapMode::Once && closed) {
            // Once: the end pose is applied this frame, then the state stops
            // (a door opened by a clip stays open).
            s._time = s.length();
            s._endReached = false;
            s._stopAfterSample = true;
        }
    } else {
        // Each event recurs with the period; ping-pong passes it forward at
        // e and backward at 2L - e within each period of 2L.
        const float period = mode == ClipWrapMode::Loop ? len : 2 * len;
        for (auto& e : clipEvents) {
            const float et = math::Clamp(e.time, 0.0f, len);
            float offsets[2] = {et, 2 * len - et};
            // At either end of the clip the forward and backward passes are the same moment, so a
            // second offset would fire the event twice.
            const int count = (mode == ClipWrapMode::PingPong && et > 0 && et < len) ? 2 : 1;
            for (int o = 0; o < count; ++o) {
                const float off = offsets[o];
                // The passes at off + k * period inside [prev, cur) forward or (cur, prev] backward.
                const float lo = forward ? prev : cur, hi = forward ? cur : prev;
                // Starts a period early to allow for rounding. For a loop of length 2, an event at
                // 0.5 and a step from 5 to 7, k starts at 1: 2.5 and 4.5 lie before the step, 6.5
                // fires and 8.5 ends the search.
                double k = std::floor((static_cast<double>(lo) - off) / period) - 1;
                for (;; k += 1) {
                    const float when = static_cast<float>(off + k * period);
                    const bool inside = forward ? (when >= lo && when < hi) : (when > lo && when <= hi);
                    if (when >= hi && !(!forward && when == hi)) break;
                    if (inside && !fire(when, e)) break;
                }
            }
        }
    }
    // In the order the play head passed them.
    std::stable_sort(events.begin() + static_cast<std::ptrdiff_t>(first), events.end(),
                     [forward](const PendingEvent& a, const PendingEvent& b) {
                         // Events at the same time keep the order in which they were gathered,
                         // since the sort is stable.
                         return forward ? a.when < b.when : a.when > b.when;
                     });
}

// The weight is clamped to the target, so it lands on it exactly and the comparison for the end of
// the fade can be exact. A fade already at its target ends on the first call.
void Animation::UpdateFades(float dt) {
    for (auto& s : _states) {
        if (!s->_fading || !s->_enabled) continue;
        const float step = s->_fadeSpeed * dt;
        if (s->_weight < s->_fadeTarget) s->_weight = std::min(s->_fadeTarget, s->_weight + step);
        else s->_weight = std::max(s->_fadeTarget, s->_weight - step);
        if (s->_weight != s->_fadeTarget) continue;
        s->_fading = false;
        if (s->_stopWhenFaded && s->_fadeTarget <= 0) StopState(*s);
    }
}

// ---- the pose ---------------------------------------------------------------

bool Animation::Resolve(AnimationState::Binding& b) {
    const bool field = b.kind == ClipProperty::Field;
    if (b.transform && (!field || b.target)) return true;
    Transform* root = transform();
    Transform* t = b.path.empty() ? root : root->Find(b.path);
    b.transform = t;
    b.target = nullptr;
    b.field = nullptr;
    if (!t) return false;
    if (!field) return true;
    Component* c = t->gameObject()->GetComponentByTypeName(b.component);
    const TypeInfo* info = c ? c->typeInfo() : nullptr;
    const AnimatableInfo* a = info ? info->FindAnimatable(b.property) : nullptr;
    if (!a) return false;
    b.target = c;
    b.field = a->access(c);
    return b.field != nullptr;
}

// A state without mixing transforms drives everything. Destroyed ones are skipped but still count
// as a restriction: if all are gone, the state drives nothing.
bool Animation::Included(const AnimationState& s, const Transform* t) {
    if (s._mixing.empty()) return true;
    for (auto& m : s._mixing) {
        const Transform* mt = m.transform.get();
        if (!mt) continue;
        if (t == mt || (m.recursive && t->IsChildOf(mt))) return true;
    }
    return false;
}

// Finds or makes the accumulator of a property, so that states driving the same one add to the
// same sums. The reference holds only until the next call, which may grow the list; what must last
// longer is kept as an index.
Animation::Accumulator& Animation::Slot(const AnimationState::Binding& b, std::vector<Accumulator>& slots,
                                        std::unordered_map<PropertyKey, std::size_t, PropertyKeyHash>& index) {
    Transform* t = b.transform.get();
    PropertyKey key;
    key.channel = static_cast<int>(b.kind);
    if (b.kind == ClipProperty::Field) key.target = b.field;
    else if (b.kind == ClipProperty::Active) key.target = t->gameObject();
    else key.target = t;
    if (auto it = index.find(key); it != index.end()) return slots[it->second];

    Accumulator a;
    a.key = key;
    a.kind = b.kind;
    a.transform = t;
    a.component = b.target;
    a.field = b.field;
    Object* owner = b.kind == ClipProperty::Field    ? static_cast<Object*>(b.target.get())
                    : b.kind == ClipProperty::Active ? static_cast<Object*>(t->gameObject())
                                                     : static_cast<Object*>(t);
    // Kept across frames, so the rest value is what the property held before this component drove
    // it, not the last pose. The owner is compared because a new object can have the address of a
    // destroyed one; its value is then read afresh.
    RestValue& rest = _rest[key];
    if (!rest.owner || rest.owner.get() != owner) {
        rest.owner = owner;
        switch (b.kind) {
        case ClipProperty::PositionX: case ClipProperty::PositionY: case ClipProperty::PositionZ:
            rest.value = Vector4(t->localPosition()[Axis(b.kind, ClipProperty::PositionX)], 0, 0, 0);
            break;
        case ClipProperty::ScaleX: case ClipProperty::ScaleY: case ClipProperty::ScaleZ:
            rest.value = Vector4(t->localScale()[Axis(b.kind, ClipProperty::ScaleX)], 0, 0, 0);
            break;
        case ClipProperty::EulerX: case ClipProperty::EulerY: case ClipProperty::EulerZ:
            rest.value = FromQuat(t->localRotation());
            break;
        case ClipProperty::Active: rest.value = Vector4(t->gameObject()->activeSelf() ? 1.0f : 0.0f, 0, 0, 0); break;
        case ClipProperty::Field: rest.value = Vector4(*b.field, 0, 0, 0); break;
        }
    }
    a.rest = rest.value;
    if (b.kind == ClipProperty::EulerX) a.restEuler = math::EulerAngles(ToQuat(a.rest));
    index.emplace(key, slots.size());
    slots.push_back(a);
    return slots.back();
}

// Axes without a curve have a negative index and keep their rest angle: a lone Y curve at 90 over
// rest angles (10, 0, 0) gives (10, 90, 0). The three angles become one rotation before any
// blending.
Vector4 Animation::Evaluate(const AnimationState& s, const AnimationState::Binding& b, float t,
                            const Accumulator& a) const {
    const auto& curves = s._clip->curves();
    if (b.kind == ClipProperty::EulerX) {
        Vector3 e = a.restEuler;
        for (int i = 0; i < 3; ++i)
            if (b.euler[i] >= 0) e[i] = curves[b.euler[i]].curve.Evaluate(t);
        return FromQuat(math::Euler(e));
    }
    return Vector4(curves[b.curve].curve.Evaluate(t), 0, 0, 0);
}

// Blends the layers, adds the additive states on top, then writes the transforms and fields.
// Changes of active state are returned and not made here, because activation runs callbacks that
// could destroy what the loops are using.
Animation::ActiveChanges Animation::ApplyPose() {
    SyncClipFields();
    auto takesPart = [](const AnimationState& s) { return s._enabled && s._weight > 0 && s._clip; };
    std::vector<int> layers;
    for (auto& s : _states)
        if (takesPart(*s) && s->_blendMode == AnimationBlendMode::Blend) layers.push_back(s->_layer);
    // Highest layer first and each number once, as higher layers take their share before lower
    // ones.
    std::sort(layers.begin(), layers.end(), std::greater<int>());
    layers.erase(std::unique(layers.begin(), layers.end()), layers.end());

    std::vector<Accumulator> slots;
    std::unordered_map<PropertyKey, std::size_t, PropertyKeyHash> index;
    std::vector<std::size_t> touched;

    for (int li = 0; li < static_cast<int>(layers.size()); ++li) {
        touched.clear();
        for (auto& sp : _states) {
            AnimationState& s = *sp;
            if (!takesPart(s) || s._blendMode != AnimationBlendMode::Blend || s._layer != layers[li]) continue;
            if (!s._bound) s.Rebind();
            const float t = SampleTime(s);
            for (auto& b : s._bindings) {
                if (!Resolve(b) || !Included(s, b.transform.get())) continue;
                Accumulator& a = Slot(b, slots, index);
                Vector4 v = Evaluate(s, b, t, a);
                // q and -q are the same rotation, but summed with opposite signs they would cancel
                // out.
                if (b.kind == ClipProperty::EulerX && glm::dot(v, a.rest) < 0) v = -v; // one hemisphere
                // The first state of this layer to reach the property clears the sums left by the
                // layer above.
                if (a.layer != li) {
                    a.layer = li;
                    a.layerValue = Vector4(0.0f);
                    a.layerSum = 0;
                    touched.push_back(static_cast<std::size_t>(&a - slots.data()));
                }
                a.layerValue += s._weight * v;
                a.layerSum += s._weight;
            }
        }
        for (std::size_t i : touched) {
            Accumulator& a = slots[i];
            // Weights of 1 and 0.5 on one layer are scaled to 2/3 and 1/3. A sum below 1 is not
            // scaled up; the gap is left to lower layers.
            const float scale = a.layerSum > 1 ? 1 / a.layerSum : 1.0f;
            const float remaining = 1 - a.used;
            // With a value of 8 at weight 0.25 on the upper layer and 4 at weight 1 below, the
            // result is 0.25 * 8 + 0.75 * 4 = 5, and nothing remains for the rest value.
            a.value += remaining * scale * a.layerValue;
            a.used += remaining * std::min(a.layerSum, 1.0f);
        }
    }

    for (auto& sp : _states) {
        AnimationState& s = *sp;
        if (!takesPart(s) || s._blendMode != AnimationBlendMode::Additive) continue;
        if (!s._bound) s.Rebind();
        const float t = SampleTime(s);
        for (auto& b : s._bindings) {
            // On and off cannot be added, so additive states leave activation alone.
            if (b.kind == ClipProperty::Active) continue;
            if (!Resolve(b) || !Included(s, b.transform.get())) continue;
            Accumulator& a = Slot(b, slots, index);
            // An additive clip counts by its change since its own start: at weight 0.5, a curve
            // that went from 2 to 6 adds 2.
            const Vector4 v = Evaluate(s, b, t, a), v0 = Evaluate(s, b, 0, a);
            if (b.kind == ClipProperty::EulerX) {
                // The turn from the clip's first rotation to the present one; the Slerp from
                // identity then takes the weighted part of it.
                const Quaternion delta = math::Inverse(ToQuat(v0)) * ToQuat(v);
                a.addRotation = a.addRotation * math::Slerp(math::Identity(), delta, s._weight);
            } else {
                a.addScalar += s._weight * (v.x - v0.x);
            }
        }
    }

    ActiveChanges changes;
    for (Accumulator& a : slots) {
        // A property driven only by additive states has used at 0 and starts from its rest value,
        // so the additions do not pile up from frame to frame.
        const Vector4 v = a.value + (1 - a.used) * a.rest;
        Transform* t = a.transform;
        switch (a.kind) {
        case ClipProperty::PositionX: case ClipProperty::PositionY: case ClipProperty::PositionZ: {
            // Each axis has its own accumulator, so the position is read back to keep the other
            // two.
            Vector3 p = t->localPosition();
            p[Axis(a.kind, ClipProperty::PositionX)] = v.x + a.addScalar;
            t->SetLocalPosition(p);
            break;
        }
        case ClipProperty::ScaleX: case ClipProperty::ScaleY: case ClipProperty::ScaleZ: {
            Vector3 sc = t->localScale();
            sc[Axis(a.kind, ClipProperty::ScaleX)] = v.x + a.addScalar;
            t->SetLocalScale(sc);
            break;
        }
        case ClipProperty::EulerX: case ClipProperty::EulerY: case ClipProperty::EulerZ:
            // The additive turn is on the right, so it acts in the axes of the blended rotation.
            t->SetLocalRotation(glm::normalize(ToQuat(v) * a.addRotation));
            break;
        case ClipProperty::Field:
            // The field pointer was obtained from this component and is used only while that
            // lives.
            if (a.component) *a.field = v.x + a.addScalar;
            break;
        case ClipProperty::Active: {
            // A clip switching on at weight 0.4 over an inactive rest gives 0.4, which stays off;
            // it takes more than half.
            const bool on = v.x > 0.5f;
            if (t->gameObject()->activeSelf() != on) changes.emplace_back(Ref<GameObject>(t->gameObject()), on);
            break;
        }
        }
    }
    return changes;
}

// Applies the pose at the present times and weights, without advancing them or firing events.
void Animation::Sample() {
    ApplyActive(ApplyPose());
}

// Uses no member, as a callback may destroy this component halfway. Objects destroyed by an
// earlier change are skipped.
void Animation::ApplyActive(const ActiveChanges& changes) {
    for (auto& [go, on] : changes)
        if (go) go->SetActive(on);
}

// Drops the events if the component died during the activation changes. Once begun, it depends on
// the object alone, so a handler that removes the component does not stop the remaining events.
void Animation::FireEvents(const Ref<Animation>& self, const std::vector<PendingEvent>& events) {
    if (events.empty() || !self) return;
    Ref<GameObject> go(self->gameObject());
    for (const PendingEvent& p : events) {
        if (!go) return;
        const AnimationEvent& e = *p.event;
        // Collected anew for each event, as handlers may add or remove components. The references
        // turn null for those destroyed meanwhile.
        std::vector<Ref<Component>> receivers;
        for (auto& c : go->components()) receivers.emplace_back(c.get());
        bool received = false;
        for (auto& r : receivers) {
            Component* c = r.get();
            if (!c) continue;
            const TypeInfo* info = c->typeInfo();
            const MessageInfo* m = info ? info->FindMessage(e.functionName) : nullptr;
            if (!m) continue;
            received = true;
            // Put together before the call, since the handler may destroy the component whose
            // names it uses.
            const std::string where = "animation event '" + e.functionName + "' of " + c->TypeName() + " on '" +
                                      c->objectName() + "'";
            // An exception is logged and goes no further, so the other receivers and later events
            // still get their turn.
            try {
                m->invoke(c, e.stringParameter);
            } catch (const std::exception& ex) {
                Log::Error("Exception in " + where + ": " + ex.what(), r.get());
            } catch (...) {
                Log::Error("Exception in " + where + ": unknown exception", r.get());
            }
        }
        // A handler that threw still counts as a receiver. The object is tested again because a
        // handler may have destroyed it.
        if (!received && go)
            Log::Error("Animation event '" + e.functionName + "' of clip '" + p.clip->name + "' on '" + go->name() +
                           "' has no receiver",
                       go.get());
    }
}

} // namespace eng
