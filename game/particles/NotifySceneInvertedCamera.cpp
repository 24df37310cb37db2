/*
 * Hands a camera reference to the current scene root when level data fires the action target.
 */
#include "game/particles/NotifySceneInvertedCamera.h"

#include "engine/render/Camera.h"
#include "engine/scene/Reflect.h"
#include "game/scene/GameScene.h"

void NotifySceneInvertedCamera::Reflect(eng::TypeBuilder<NotifySceneInvertedCamera>& t) {
    t.Base<eng::Behaviour>()
        .Field("invertedCamera", &NotifySceneInvertedCamera::invertedCamera)
        .Target("SetAsCurrentInvertedCamera", &NotifySceneInvertedCamera::SetAsCurrentInvertedCamera);
}

void NotifySceneInvertedCamera::SetAsCurrentInvertedCamera() {
    // Without a scene root the call does nothing, and nothing retries it later.
    if (GameScene* root = GameScene::instance()) root->invertedCamera = invertedCamera;
}

ENG_REGISTER_TYPE(NotifySceneInvertedCamera);
