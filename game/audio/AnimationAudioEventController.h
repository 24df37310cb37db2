#pragma once
// Audio events at given frames of the clips that play on an animated object
// (footsteps, wing beats): each frame, for each watched clip that plays, the
// next pair of its list fires once the clip's time has reached the pair's
// frame (at most one pair a clip a frame); a clip that wraps or restarts
// begins its list again, skipping the pairs it had not reached.
//
// Events are posted on audioInstanceOwner (this object when unset), unless
// muted, fast-forwarding or suppressed by name.
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Resources.h"

namespace eng {
class Animation;
class GameObject;
template <class T> class TypeBuilder;
}

struct EventTimePair {
    static void Reflect(eng::TypeBuilder<EventTimePair>& t);
    // The frame rate the frames count in.
    static constexpr int frameRate = 24;

    std::string eventName;
    int frame = 0;

    // Seconds into the clip.
    float time() const { return static_cast<float>(frame) / static_cast<float>(frameRate); }
};

struct AnimationAudioDescription {
    static void Reflect(eng::TypeBuilder<AnimationAudioDescription>& t);

    eng::Asset<eng::AnimationClip> clip;
    // In clip order.
    std::vector<EventTimePair> eventPairs;
    // The next pair to fire.
    int eventIdx = 0;
    // The clip's last wrapped normalised time.
    float lastNormTime = 0.0f;
    // The clip's name, taken at start; the clip's state is found by it.
    std::string name;

    // The pair at eventIdx; null when eventIdx is outside the list.
    const EventTimePair* currentPair() const;
};

class AnimationAudioEventController : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<AnimationAudioEventController>& t);

    eng::Ref<eng::Animation> animatedObject;
    std::vector<AnimationAudioDescription> animations;
    eng::Ref<eng::GameObject> audioInstanceOwner;
    bool muteAudio = false;

    // ---- action targets ----
    void MuteAudio() { muteAudio = true; }
    void UnmuteAudio() { muteAudio = false; }

    // ---- by name, with the event name as argument ----
    void SuppressAudioEvent(const std::string& eventName);
    void UnSuppressAudioEvent(const std::string& eventName);
    void PlayAudioEvent(const std::string& eventName);

    bool IsSuppressed(const std::string& eventName) const;
    const std::vector<std::string>& suppressedEvents() const { return _suppressedEvents; }

    void Start() override;
    void Update() override;

private:
    // Without duplicates. Kept from creation, so suppressions made before this starts hold.
    std::vector<std::string> _suppressedEvents;
};
