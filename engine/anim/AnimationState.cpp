/*
 * Keeps one clip's playback state and turns the clip's curves into bindings, one for each property
 * to drive. Changing the clip drops the bindings and clears _bound; Rebind builds them again from
 * the current clip. Moving the play head or setting a weight also clears the pending end or fade
 * flags, so they cannot act on the new value.
 */
#include "engine/anim/AnimationState.h"

#include <algorithm>

#include "engine/scene/Transform.h"

namespace eng {

AnimationState::AnimationState(std::string name, std::shared_ptr<const AnimationClip> clip) : _name(std::move(name)) {
    SetClip(std::move(clip));
}

void AnimationState::SetClip(std::shared_ptr<const AnimationClip> clip) {
    // Bindings hold indices into the clip's curves, so they must not outlive that clip. The play
    // head stays, but a wrap mode set by hand gives way to the new clip's.
    _clip = std::move(clip);
    _wrapMode = _clip ? _clip->wrapMode : ClipWrapMode::Default;
    _bindings.clear();
    _bound = false;
}

float AnimationState::length() const { return _clip ? _clip->length() : 0.0f; }

void AnimationState::SetTime(float seconds) {
    _time = seconds;
    _endReached = false;
    _stopAfterSample = false;
}

float AnimationState::normalizedTime() const {
    const float len = length();
    return len > 0 ? _time / len : 0.0f;
}

void AnimationState::SetNormalizedTime(float t) { SetTime(t * length()); }

void AnimationState::SetWeight(float w) {
    _weight = w;
    _fading = false;
    _stopWhenFaded = false;
}

void AnimationState::AddMixingTransform(Transform* transform, bool recursive) {
    if (!transform) return;
    for (auto& m : _mixing)
        if (m.transform.get() == transform) {
            m.recursive = recursive;
            return;
        }
    _mixing.push_back({Ref<Transform>(transform), recursive});
}

void AnimationState::RemoveMixingTransform(Transform* transform) {
    // Entries whose transform has died go too.
    std::erase_if(_mixing, [&](const Mixing& m) { return !m.transform || m.transform.get() == transform; });
}

void AnimationState::Rebind() {
    _bindings.clear();
    _bound = true;
    if (!_clip) return;
    const auto& curves = _clip->curves();
    for (int i = 0; i < static_cast<int>(curves.size()); ++i) {
        const ClipCurve& c = curves[i];
        const bool euler = c.kind == ClipProperty::EulerX || c.kind == ClipProperty::EulerY || c.kind == ClipProperty::EulerZ;
        if (euler) {
            // Euler curves of one path gather in one binding, whichever comes first in the clip.
            auto it = std::find_if(_bindings.begin(), _bindings.end(),
                                   [&](const Binding& b) { return b.kind == ClipProperty::EulerX && b.path == c.path; });
            if (it == _bindings.end()) {
                Binding b;
                b.kind = ClipProperty::EulerX;
                b.path = c.path;
                _bindings.push_back(std::move(b));
                it = _bindings.end() - 1;
            }
            // The Euler kinds are consecutive, so EulerZ lands in euler[2]; a channel without a
            // curve stays -1.
            it->euler[static_cast<int>(c.kind) - static_cast<int>(ClipProperty::EulerX)] = i;
            continue;
        }
        Binding b;
        b.kind = c.kind;
        b.curve = i;
        b.path = c.path;
        b.component = c.component;
        b.property = c.property;
        _bindings.push_back(std::move(b));
    }
}

} // namespace eng
