/*
 * Passes event names and switch values from level data to the audio system, and does nothing while
 * there is no audio manager. AudioEventSender posts whatever name it is handed, while
 * AudioSwitcher works from its own fields and relies on Start to fill in a missing owner.
 */
#include "game/audio/AudioEventSender.h"

#include "engine/audio/AudioEvents.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "game/scene/GameScene.h"

void AudioEventSender::Reflect(eng::TypeBuilder<AudioEventSender>& t) {
    t.Base<eng::Behaviour>()
        .Message("PlayAudioEvent", &AudioEventSender::PlayAudioEvent)
        .Target("EndLoop", &AudioEventSender::EndLoop);
}

void AudioEventSender::PlayAudioEvent(const std::string& eventName) {
    if (eng::AudioEvents::HasAudioManager()) eng::AudioEvents::Post(eventName, eng::AudioAction::Play, nullptr);
}

void AudioSwitcher::Reflect(eng::TypeBuilder<AudioSwitcher>& t) {
    t.Base<eng::Behaviour>()
        .Field("audioEvent", &AudioSwitcher::audioEvent)
        .Field("switchTo", &AudioSwitcher::switchTo)
        .Field("audioOwner", &AudioSwitcher::audioOwner)
        .Target("SwitchEvent", &AudioSwitcher::SwitchEvent);
}

void AudioSwitcher::Start() {
    // An owner set in the level data is kept. With no owner and no scene root it stays null, and
    // the switch is posted with null.
    if (!audioOwner)
        if (GameScene* root = GameScene::instance()) audioOwner = root->gameObject();
}

void AudioSwitcher::SwitchEvent() {
    if (eng::AudioEvents::HasAudioManager()) eng::AudioEvents::PostSwitch(audioEvent, switchTo, audioOwner.get());
}

ENG_REGISTER_TYPE(AudioEventSender);
ENG_REGISTER_TYPE(AudioSwitcher);
