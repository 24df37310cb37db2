#pragma once
// One clip as an Animation component plays it: its own time, speed, weight,
// layer, wrap mode and bone subset. States belong to their Animation and
// live as long as it holds the clip.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Ref.h"

namespace eng {

class Animation;
class Component;
class GameObject;
class Transform;

// Blend mixes the state into its layer; Additive adds its change from the
// clip's first pose on top of everything else.
enum class AnimationBlendMode { Blend = 0, Additive = 1 };

class AnimationState {
public:
    AnimationState(std::string name, std::shared_ptr<const AnimationClip> clip);
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    const std::string& name() const { return _name; }
    const AnimationClip* clip() const { return _clip.get(); }
    const std::shared_ptr<const AnimationClip>& sharedClip() const { return _clip; }

    // Seconds since the start. Looping and ping-pong states keep counting past
    // the length; the pose wraps.
    float time() const { return _time; }
    // Moves the play head without firing the events in between.
    void SetTime(float seconds);
    // time / length (0 for a clip without length).
    float normalizedTime() const;
    void SetNormalizedTime(float t);
    float length() const;

    float speed() const { return _speed; }
    void SetSpeed(float s) { _speed = s; }
    float weight() const { return _weight; }
    // Also ends a fade under way on this state.
    void SetWeight(float w);
    // An enabled state plays: its time advances and it takes part in the pose.
    bool enabled() const { return _enabled; }
    void SetEnabled(bool e) { _enabled = e; }
    int layer() const { return _layer; }
    void SetLayer(int l) { _layer = l; }
    // Starts as the clip's own; Default defers to the Animation's wrapMode.
    ClipWrapMode wrapMode() const { return _wrapMode; }
    void SetWrapMode(ClipWrapMode m) { _wrapMode = m; }
    AnimationBlendMode blendMode() const { return _blendMode; }
    void SetBlendMode(AnimationBlendMode m) { _blendMode = m; }

    // Limits the state to a bone subset: the transform (and with recursive its
    // descendants). Without any, the state drives everything its clip names.
    void AddMixingTransform(Transform* transform, bool recursive = true);
    void RemoveMixingTransform(Transform* transform);

private:
    friend class Animation;

    // One driven property: a transform channel (the three Euler curves of a
    // path share one rotation binding), an active flag or a component field.
    struct Binding {
        ClipProperty kind = ClipProperty::PositionX; // EulerX stands for the whole rotation
        int curve = -1;
        int euler[3] = {-1, -1, -1};
        std::string path, component, property;
        Ref<Transform> transform;
        Ref<Component> target; // the component of a Field binding
        float* field = nullptr;
    };
    struct Mixing {
        Ref<Transform> transform;
        bool recursive = true;
    };

    void Rebind();
    void SetClip(std::shared_ptr<const AnimationClip> clip);

    std::string _name;
    std::shared_ptr<const AnimationClip> _clip;
    float _time = 0;
    float _speed = 1;
    float _weight = 1;
    bool _enabled = false;
    int _layer = 0;
    ClipWrapMode _wrapMode = ClipWrapMode::Default;
    AnimationBlendMode _blendMode = AnimationBlendMode::Blend;
    std::vector<Mixing> _mixing;

    // Fading toward a weight; with stopWhenDone the state stops on reaching 0.
    bool _fading = false;
    float _fadeTarget = 0;
    float _fadeSpeed = 0;
    bool _stopWhenFaded = false;
    // A clamped pass has fired the events at its end (so a held end fires them once).
    bool _endReached = false;
    // A Once state that ran out this frame: shown at its start, then stopped.
    bool _stopAfterSample = false;

    std::vector<Binding> _bindings;
    bool _bound = false;
};

} // namespace eng
