#include "game/levelselect/LevelUnlockLogic.h"

#include "engine/core/Reset.h"
#include "engine/scene/Reflect.h"
#include "game/scene/GameScene.h"

namespace {
const eng::ResetRegistration s_reset(100, [] { LevelUnlockLogic::doNormalToWorldSelectSequence = false; });
// The scene root raises the request when Zen, Rebuild or a windmill level ends.
const bool s_hookInstalled =
    (GameScene::hooks().requestWorldSelectPassage = [] { LevelUnlockLogic::doNormalToWorldSelectSequence = true; }, true);
}

void LevelUnlockLogic::Reflect(eng::TypeBuilder<LevelUnlockLogic>& t) {
    t.Base<eng::Behaviour>().Field("forceShowEnding", &LevelUnlockLogic::forceShowEnding);
}

ENG_REGISTER_TYPE(LevelUnlockLogic);
