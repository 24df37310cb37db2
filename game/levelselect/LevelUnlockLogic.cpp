#include "game/levelselect/LevelUnlockLogic.h"

#include "engine/core/Reset.h"
#include "engine/scene/Reflect.h"

namespace {
const eng::ResetRegistration s_reset(100, [] { LevelUnlockLogic::doNormalToWorldSelectSequence = false; });
}

void LevelUnlockLogic::Reflect(eng::TypeBuilder<LevelUnlockLogic>& t) { t.Base<eng::Behaviour>(); }

ENG_REGISTER_TYPE(LevelUnlockLogic);
