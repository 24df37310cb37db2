/*
 * Runs the storyteller's conversation effects and turns its model toward the heroine. Level
 * actions call TalkStarted, TalkEnded and FadeOutStoryteller, which share _triggered to tell
 * whether a first talk has ended. Independently of these, Start records the model's rest direction
 * and Update turns the model each frame within an angle limit around it, with LookTarget supplying
 * the point to face.
 */
#include "game/storyteller/Storyteller.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "game/actions/TriggerAction.h"
#include "game/audio/SceneAudio.h"
#include "game/core/D.h"
#include "game/actions/TriggerableActionSequence.h"
#include "game/character/CharacterLocomotion.h"
#include "game/core/RenderDebug.h"
#include "game/movers/AutoInterp.h"
#include "game/scene/GameScene.h"
#include "game/triggers/ProximityTrigger.h"

using eng::Vector3;
namespace math = eng::math;

void Storyteller::Reflect(eng::TypeBuilder<Storyteller>& t) {
    t.Base<eng::Behaviour>()
        .Field("afterFirstTalked", &Storyteller::afterFirstTalked)
        .Field("afterTalked", &Storyteller::afterTalked)
        .Field("speechBubbleInterp", &Storyteller::speechBubbleInterp)
        .Field("fadeoutInterp", &Storyteller::fadeoutInterp)
        .Field("storytellerParticles", &Storyteller::storytellerParticles)
        .Field("speechBubble", &Storyteller::speechBubble)
        .Field("trigger", &Storyteller::trigger)
        .Field("speechBubbleRotation", &Storyteller::speechBubbleRotation)
        .Field("_triggered", &Storyteller::_triggered)
        .Field("model", &Storyteller::model)
        .Field("lookAtAngleLimit", &Storyteller::lookAtAngleLimit)
        .Field("lookInRealSpace", &Storyteller::lookInRealSpace)
        .Target("TalkStarted", &Storyteller::TalkStarted)
        .Target("TalkEnded", &Storyteller::TalkEnded)
        .Target("FadeOutStoryteller", &Storyteller::FadeOutStoryteller);
}

SceneAudio* Storyteller::SceneAudioOfRoot(const char* forWhat) {
    GameScene* root = GameScene::instance();
    SceneAudio* audio = root ? root->GetComponent<SceneAudio>() : nullptr;
    if (!audio) D::Error("No scene audio on the scene root for", std::string("SceneAudio.") + forWhat);
    return audio;
}

void Storyteller::TalkStarted() {
    if (SceneAudio* audio = SceneAudioOfRoot("BeginStorytellerAmbience")) audio->BeginStorytellerAmbience();
    // The bubble is reversed only before the first talk has ended; later talks leave it alone.
    if (!_triggered)
        if (AutoInterp* bubble = speechBubbleInterp.get()) bubble->ReverseInterp();
}

// The after-talk sequence is triggered on every call and before the first-talk one, which is
// triggered only while _triggered is still false.
eng::Routine Storyteller::TalkEnded() {
    if (SceneAudio* audio = SceneAudioOfRoot("EndStorytellerAmbience")) audio->EndStorytellerAmbience();
    if (TriggerableActionSequence* after = afterTalked.get()) after->TriggerActions();
    if (!_triggered) {
        // Set before the sequence is triggered, so a TalkEnded reached from within that sequence
        // does not trigger it again.
        _triggered = true;
        if (TriggerableActionSequence* first = afterFirstTalked.get()) first->TriggerActions();
    }
    // A restore finishes every step at once.
    if (!TriggerAction::FastForward()) co_yield eng::NextFrame{};
}

void Storyteller::FadeOutStoryteller() {
    if (eng::ParticleSystem* ps = storytellerParticles.get()) ps->Stop();
    if (ProximityTrigger* t = trigger.get()) t->DisableTrigger();
    if (AutoInterp* fade = fadeoutInterp.get()) fade->ReverseInterp();
    // After a finished first talk the bubble has had its reversal in TalkStarted, so only an
    // untalked storyteller needs it here.
    if (!_triggered)
        if (AutoInterp* bubble = speechBubbleInterp.get()) bubble->ReverseInterp();
}

void Storyteller::Start() {
    if (eng::Transform* bubble = speechBubble.get()) bubble->SetEulerAngles(speechBubbleRotation);
    if (eng::Transform* m = model.get()) {
        // The model faces along its own down axis. Keeping that direction in the parent's space
        // lets the rest direction turn with the parent.
        const Vector3 down = -m->up();
        _modelStartDir = m->parent() ? m->parent()->InverseTransformDirection(down) : down;
    }
}

Vector3 Storyteller::LookTarget(Vector3 e, Vector3 h, Vector3 f, bool realSpace) {
    const Vector3 flat(h.x, e.y, h.z);
    if (realSpace) return h;
    if (std::fabs(f.y) < 1e-5f) return flat;
    // This t brings the slid point to exactly the eye's height. With the head 3 above the eye and
    // f = (0, -0.6, 0.8), t is -5 and the head moves by (0, -3, 4).
    const float t = (h.y - e.y) / f.y;
    const Vector3 slid = h - f * t;
    const float dx = h.x - e.x, dz = h.z - e.z;
    // The weight grows with the squared horizontal distance: 2 units give 4 / 8 = 0.5, and from
    // about 2.83 units on the slid point counts in full. Right above or below the eye it is 0,
    // which leaves the flattened point.
    const float k = std::min((dx * dx + dz * dz) / 8.0f, 1.0f);
    return math::Lerp(flat, slid, k);
}

void Storyteller::Update() {
    eng::Transform* m = model.get();
    eng::GameObject* player = GameScene::player();
    CharacterLocomotion* heroine = player ? player->GetComponent<CharacterLocomotion>() : nullptr;
    eng::Transform* head = heroine ? heroine->HeadBone.get() : nullptr;
    if (!m || !head) return;

    const Vector3 eye = m->position() + transform()->up() * 1.5f;
    eng::Camera* cam = eng::Camera::main();
    const Vector3 forward = cam ? cam->transform()->forward() : math::Forward();
    // Without a camera there is no screen view to match, so the real head position is used and the
    // fallback forward has no effect.
    const Vector3 target = LookTarget(eye, head->position(), forward, lookInRealSpace || !cam);
    RenderDebug::DrawLine(eye, target, eng::Color(1, 0, 1), 0.0f);

    Vector3 d = target - eye;
    // Dropping the height keeps the wanted direction level, which matters in real space, where the
    // target keeps the head's own height.
    d.y = 0.0f;
    d = math::Normalized(d);
    const eng::Transform* parent = m->parent();
    // The limit is measured from the rest direction and not from the current pose, so turns cannot
    // add up past it over several frames.
    const Vector3 start = parent ? parent->TransformDirection(_modelStartDir) : _modelStartDir;
    const Vector3 look = math::RotateTowards(start, d, lookAtAngleLimit);
    // A zero direction defines no rotation, so the model keeps its pose for this frame.
    if (math::Normalized(look) == Vector3(0.0f)) return;
    // LookRotation points the forward axis along look; the extra 270 degrees about the right axis
    // bring the model's down axis there instead, matching the direction taken in Start.
    const eng::Quaternion goal = math::LookRotation(look, math::Up()) * math::AngleAxis(270.0f, math::Right());
    // Each Update covers a fifth of the remaining angle: 50 degrees off becomes 40, then 32.
    m->SetRotation(math::Slerp(m->rotation(), goal, 0.2f));
}

ENG_REGISTER_TYPE(Storyteller);
