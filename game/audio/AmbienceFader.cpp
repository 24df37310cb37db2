/*
 * Asks the scene root's SceneAudio to stop the ambience, then kills the audio of one waterfall
 * found through the world.
 */
#include "game/audio/AmbienceFader.h"

#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"
#include "game/audio/LevelAudioLayers.h"
#include "game/audio/SceneAudio.h"
#include "game/scene/GameScene.h"

void AmbienceFader::Reflect(eng::TypeBuilder<AmbienceFader>& t) {
    t.Base<eng::Behaviour>().Target("FadeOut", &AmbienceFader::FadeOut);
}

void AmbienceFader::FadeOut() {
    if (GameScene* root = GameScene::instance())
        if (auto* audio = root->GetComponent<SceneAudio>()) audio->StopAmbience();
    // Looked up apart from the scene root, so this step runs even when there is no root.
    if (auto* waterfall = eng::World::Get().FindObjectOfType<IWaterfallAudio>()) waterfall->KillWaterfallAudio();
}

ENG_REGISTER_TYPE(AmbienceFader);
