#pragma once
// The storyteller: a figure that turns its head toward the heroine (as she
// is seen on screen, or where she really is), shows a speech-bubble prompt
// until first talked to, swaps the level's ambience for its own music while
// it talks, and can fade out for good.
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"

namespace eng { class ParticleSystem; class Transform; template <class T> class TypeBuilder; }
class AutoInterp;
class SceneAudio;
class ProximityTrigger;
class TriggerableActionSequence;

class Storyteller : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<Storyteller>& t);

    eng::Ref<TriggerableActionSequence> afterFirstTalked; // optional
    eng::Ref<TriggerableActionSequence> afterTalked;
    eng::Ref<AutoInterp> speechBubbleInterp;
    eng::Ref<AutoInterp> fadeoutInterp;
    eng::Ref<eng::ParticleSystem> storytellerParticles;
    eng::Ref<eng::Transform> speechBubble;
    eng::Ref<ProximityTrigger> trigger;
    eng::Vector3 speechBubbleRotation{-35.26439f, 225.0f, 0.0f};
    bool _triggered = false;
    eng::Ref<eng::Transform> model;
    float lookAtAngleLimit = 0.0f;
    bool lookInRealSpace = false;
    eng::Vector3 _modelStartDir{0.0f};

    // ---- action targets ----
    void TalkStarted();
    // Restores the ambience and runs the after-talk sequences; ends a frame later.
    eng::Routine TalkEnded();
    void FadeOutStoryteller();

    // Where the head looks from the eye point e at the heroine's head h:
    // unless in real space, h slides along the camera's forward f to the
    // eye's height, blended in by horizontal distance. A camera looking
    // level (f.y near 0) cannot slide the point; her flattened position serves.
    static eng::Vector3 LookTarget(eng::Vector3 eye, eng::Vector3 head, eng::Vector3 cameraForward, bool realSpace);

    void Start() override;
    void Update() override;

private:
    // The scene root's audio, or null with an error naming what it was wanted for.
    SceneAudio* SceneAudioOfRoot(const char* forWhat);
};
