#pragma once
// Clip animation: plays clips on an object and its children by name, with
// cross-fades, layers, bone subsets and wrap modes, and fires the clips'
// events. Registered as "Animation"; level data gives
//   "clips": [{"asset": "clips/Open"}, ...], "clip": {"asset": "clips/Open"},
//   "playAutomatically": true, "wrapMode": "Default".
//
// Each frame, in the world's animation phase (after routines, before late
// updates, so late-update code can override a bone), every enabled state
// advances by Time::deltaTime() x its speed, fades move on, the pose is
// applied and then the events passed over are fired.
//
// The pose: layers from the highest down each take what weight the layers
// above left (a layer whose weights sum to 1 hides everything below it where
// it drives a property; weights on one layer that sum above 1 are scaled to
// 1). Weight left over after every layer goes to the property's own value
// from before any clip drove it. Rotations are blended as rotations. Additive
// states then add their change from their clip's first pose. A property no
// playing state drives keeps whatever it has.
//
// Wrap modes at and past the end: Once applies the end pose, rewinds and
// disables the state; ClampForever holds the last pose and stays
// playing; Loop repeats; PingPong runs back and forth. Events fire once per
// pass over their time, in time order, also when a step jumps past them or
// over several loops; every enabled state fires them whatever its weight.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationState.h"
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Resources.h"

namespace eng {

template <class T> class TypeBuilder;

enum class PlayMode { StopSameLayer = 0, StopAll = 4 };

class Animation : public Behaviour {
public:
    static void Reflect(TypeBuilder<Animation>& t);
    ~Animation() override;

    // Clips that get a state each, named by the clip's name.
    std::vector<Asset<AnimationClip>> clips;
    // The default clip (gets a state too).
    Asset<AnimationClip> clip;
    // Plays the default clip whenever the component is enabled.
    bool playAutomatically = true;
    // Applies to states whose own wrap mode is Default.
    ClipWrapMode wrapMode = ClipWrapMode::Default;

    void Awake() override;
    void OnEnable() override;

    // Plays the named state (empty: the default clip) at weight 1 from where
    // its time is (a playing state is not rewound), stopping the other states
    // of its layer or all of them. False (and a warning) when there is none.
    bool Play(std::string_view name = {}, PlayMode mode = PlayMode::StopSameLayer);
    bool Play(PlayMode mode) { return Play({}, mode); }
    // Fades the named state in to weight 1 over fadeLength seconds and the
    // others of its layer (or all) out to 0, stopping them when they get there.
    bool CrossFade(std::string_view name, float fadeLength = 0.3f, PlayMode mode = PlayMode::StopSameLayer);
    // Fades one state's weight toward targetWeight, leaving the others be.
    bool Blend(std::string_view name, float targetWeight = 1.0f, float fadeLength = 0.3f);
    // Stopping disables a state and rewinds it; the pose stays as it is.
    void Stop();
    void Stop(std::string_view name);
    void Rewind();
    void Rewind(std::string_view name);
    // Applies the pose of the enabled states now, without advancing time.
    void Sample();

    bool IsPlaying(std::string_view name) const;
    bool isPlaying() const;

    AnimationState* GetState(std::string_view name);
    const AnimationState* GetState(std::string_view name) const;
    AnimationState* operator[](std::string_view name) { return GetState(name); }

    // A new state for the clip under the name (empty: the clip's own name);
    // an existing state of that name takes the new clip.
    AnimationState* AddClip(std::shared_ptr<const AnimationClip> clip, std::string name = {});
    AnimationState* AddClip(const Asset<AnimationClip>& clip, std::string name = {}) {
        return AddClip(clip.shared(), std::move(name));
    }
    void RemoveClip(std::string_view name);
    int GetClipCount() const;

    // The states in the order they were added.
    class Iterator {
    public:
        using Inner = std::vector<std::unique_ptr<AnimationState>>::const_iterator;
        explicit Iterator(Inner it) : _it(it) {}
        AnimationState& operator*() const { return **_it; }
        AnimationState* operator->() const { return _it->get(); }
        Iterator& operator++() { ++_it; return *this; }
        bool operator==(const Iterator& o) const { return _it == o._it; }
    private:
        Inner _it;
    };
    Iterator begin() const;
    Iterator end() const;

    // Finds the bound objects again (after the hierarchy changed).
    void Rebind();

    // The frame's step: advance by dt seconds of clip time, fade, apply, fire
    // events. The world calls it in its animation phase.
    void Step(float dt);

private:
    struct Accumulator;
    struct PendingEvent;
    using ActiveChanges = std::vector<std::pair<Ref<GameObject>, bool>>;
    // A driven property: the object (transform, game object or the field's
    // address) and the channel.
    struct PropertyKey {
        const void* target = nullptr;
        int channel = 0;
        bool operator==(const PropertyKey&) const = default;
    };
    struct PropertyKeyHash {
        std::size_t operator()(const PropertyKey& k) const noexcept;
    };
    // A property's value from before any clip drove it.
    struct RestValue {
        Ref<Object> owner;
        Vector4 value{0.0f};
    };

    void SyncClipFields() const;
    ClipWrapMode EffectiveWrap(const AnimationState& s) const;
    float SampleTime(const AnimationState& s) const;
    void StopState(AnimationState& s);
    void Advance(AnimationState& s, float dt, std::vector<PendingEvent>& events);
    void UpdateFades(float dt);
    ActiveChanges ApplyPose();
    bool Resolve(AnimationState::Binding& b);
    static bool Included(const AnimationState& s, const Transform* t);
    Vector4 Evaluate(const AnimationState& s, const AnimationState::Binding& b, float t, const Accumulator& a) const;
    Accumulator& Slot(const AnimationState::Binding& b, std::vector<Accumulator>& slots,
                      std::unordered_map<PropertyKey, std::size_t, PropertyKeyHash>& index);
    static void ApplyActive(const ActiveChanges& changes);
    static void FireEvents(const Ref<Animation>& self, const std::vector<PendingEvent>& events);

    mutable std::vector<std::unique_ptr<AnimationState>> _states;
    mutable std::vector<const AnimationClip*> _syncedClips;
    std::unordered_map<PropertyKey, RestValue, PropertyKeyHash> _rest;
};

} // namespace eng
