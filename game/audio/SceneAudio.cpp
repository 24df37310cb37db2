/*
 * Runs the level's background sound: Start gathers crows and settings, and Update polls until the
 * ambience has started and then re-mutes the crows each frame. _ambiencePlaying only guards that
 * automatic start. Later restarts call PlayAmbience directly or by name through a delayed call,
 * and it does not test the flag. The delayed calls name methods by the same strings that Reflect
 * lists, so the two must change together.
 */
#include "game/audio/SceneAudio.h"

#include <initializer_list>
#include <limits>

#include "engine/audio/AudioEventParameter.h"
#include "engine/audio/AudioEvents.h"
#include "engine/audio/AudioListener.h"
#include "engine/scene/DelayedCalls.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/audio/AmbienceProgressChanger.h"
#include "game/audio/AnimationAudioEventController.h"
#include "game/audio/AudioEventNames.h"
#include "game/audio/AudioStops.h"
#include "game/audio/IFootstepCrow.h"
#include "game/audio/IForcedEnding.h"
#include "game/audio/LevelAudioLayers.h"
#include "game/audio/ThiefAudioController.h"
#include "game/scene/GameScene.h"

using eng::AudioAction;
using eng::AudioEvents;

void SceneAudio::Reflect(eng::TypeBuilder<SceneAudio>& t) {
    t.Base<eng::Behaviour>()
        .Field("ambientEvent", &SceneAudio::ambientEvent)
        .Field("crowFootstepEvent", &SceneAudio::crowFootstepEvent)
        .Target("StopAllWater", &SceneAudio::StopAllWater)
        .Target("AttachAudioListenerToPlayer", &SceneAudio::AttachAudioListenerToPlayer)
        .Target("PlayAmbience", &SceneAudio::PlayAmbience)
        .Target("PlayStoryteller", &SceneAudio::PlayStoryteller)
        .Target("BeginStorytellerAmbience", &SceneAudio::BeginStorytellerAmbience)
        .Target("EndStorytellerAmbience", &SceneAudio::EndStorytellerAmbience);
}

// Event names set in the scene win over the defaults. The crow list is gathered once, so a crow
// created later is neither muted nor considered for the nearest.
void SceneAudio::Start() {
    if (ambientEvent.empty()) ambientEvent = "World/Amb/LevelSelect";
    if (crowFootstepEvent.empty()) crowFootstepEvent = "Crow/Footstep/Default";
    _crows.clear();
    // The Ref is stored beside the bare interface pointer because only the Ref can tell that the
    // crow is gone; test it before using the pointer.
    for (IFootstepCrow* crow : eng::World::Get().FindObjectsOfType<IFootstepCrow>())
        _crows.emplace_back(const_cast<eng::Behaviour*>(&crow->crowBehaviour()), crow);
    _isEndingPlaying = false;
    // Read once: an ending that becomes forced after this point does not hold the ambience back.
    for (const IForcedEnding* ending : eng::World::Get().FindObjectsOfType<IForcedEnding>())
        if (ending->forcesEnding()) _isEndingPlaying = true;
    _startTime = eng::Time::time();
    _ambiencePlaying = false;
}

void SceneAudio::Update() {
    // The comparison is strict: with a start at 10.0 the ambience begins on the first frame later
    // than 10.5.
    if (!_isEndingPlaying && !_ambiencePlaying && eng::Time::time() - _startTime > kAmbienceDelay) PlayAmbience();
    UpdateCrowFootsteps();
}

void SceneAudio::PlayAmbience() {
    // Without a sound system the flag stays down, so the start is tried again.
    if (!AudioEvents::HasAudioManager()) return;
    AudioEvents::Post(ambientEvent, AudioAction::Play, gameObject());
    _ambiencePlaying = true;
    // The parameter is addressed by event name and object, so it is set after the Post and with
    // the same object. Without a progress changer in the scene the event keeps its own value.
    if (eng::World::Get().FindObjectOfType<AmbienceProgressChanger>())
        eng::SetEventParameter(ambientEvent, "level_progress", AmbienceProgressChanger::ambienceProgressValue,
                               gameObject());
}

void SceneAudio::PlayStoryteller() {
    if (AudioEvents::HasAudioManager()) AudioEvents::Post(storytellerEvent, AudioAction::Play, gameObject());
}

void SceneAudio::StopAmbience() {
    for (const std::string* name :
         std::initializer_list<const std::string*>{&ambientEvent, &storytellerEvent, &idolEvent, &endMotifEvent})
        AudioStops::StopAll(*name);
    if (auto* thief = eng::World::Get().FindObjectOfType<ThiefAudioController>()) thief->KillAudio();
    if (auto* layer = eng::World::Get().FindObjectOfType<IAmbienceLayer>()) layer->KillAudio();
    // A start still waiting in the queue would bring the sound back after this stop, so both are
    // withdrawn.
    eng::DelayedCalls::Cancel(*this, "PlayAmbience");
    eng::DelayedCalls::Cancel(*this, "PlayStoryteller");
    StopAllWater();
    AudioStops::StopAll(AudioEventNames::waterWheelLoop);
    // _ambiencePlaying stays set: the automatic start must not bring it back.
}

// StopAmbience must come first, because it cancels any waiting PlayStoryteller; in the other order
// it would cancel the call made here. Repeated calls therefore leave one start pending.
void SceneAudio::BeginStorytellerAmbience() {
    StopAmbience();
    eng::DelayedCalls::Invoke(*this, "PlayStoryteller", 0.5f);
}

void SceneAudio::EndStorytellerAmbience() {
    AudioStops::Stop(storytellerEvent, gameObject());
    eng::DelayedCalls::Invoke(*this, "PlayAmbience", 2.0f);
}

void SceneAudio::StopAllWater() { AudioStops::StopAll(AudioEventNames::waterStreamLoop); }

void SceneAudio::AttachAudioListenerToPlayer() {
    GameScene* root = GameScene::instance();
    eng::GameObject* player = GameScene::player();
    auto* listener = root ? root->gameObject()->GetComponentInChildren<eng::AudioListener>() : nullptr;
    if (!listener || !player) return;
    // The listener leaves the scene root's hierarchy for the player's; the zero offset then puts
    // it exactly on the player, whatever its offset was before.
    listener->transform()->SetParent(player->transform(), false);
    listener->transform()->SetLocalPosition(eng::Vector3(0.0f));
}

// Mutes the footsteps of all active crows, then unmutes one, so the choice is made afresh each
// frame. With crows at distances 5, 3 and 8 the second is chosen; on a tie the earlier in the list
// stays. If the nearest crow is off screen none is heard, even when a farther one is visible.
void SceneAudio::UpdateCrowFootsteps() {
    eng::GameObject* player = GameScene::player();
    if (!player) return;
    const eng::Vector3 ear = player->transform()->position();
    IFootstepCrow* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (auto& [behaviour, crow] : _crows) {
        if (!behaviour || !behaviour->gameObject()->activeInHierarchy()) continue;
        const float d = eng::math::Distance(ear, behaviour->transform()->position());
        if (!nearest || d < best) nearest = crow, best = d;
        if (AnimationAudioEventController* steps = crow->footstepController())
            steps->SuppressAudioEvent(crowFootstepEvent);
    }
    if (nearest && nearest->crowOnScreen())
        if (AnimationAudioEventController* steps = nearest->footstepController())
            steps->UnSuppressAudioEvent(crowFootstepEvent);
}

ENG_REGISTER_TYPE(SceneAudio);
