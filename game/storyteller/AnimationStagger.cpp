/*
 * Offsets the wiggle clip of each listed player once, in Start, by where the player stands in the
 * world.
 */
#include "game/storyteller/AnimationStagger.h"

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationState.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"

void AnimationStagger::Reflect(eng::TypeBuilder<AnimationStagger>& t) {
    t.Base<eng::Behaviour>().Field("anis", &AnimationStagger::anis).Field("staggerAmount", &AnimationStagger::staggerAmount);
}

void AnimationStagger::Start() {
    for (const auto& ani : anis) {
        eng::Animation* a = ani.get();
        if (!a) continue;
        // With the default 0.1, a plant at x = 5 starts 0.5 seconds in and one at x = 12 starts
        // 1.2 seconds in. A player without this state is passed over.
        if (eng::AnimationState* wiggle = a->GetState("IntroPlants_Wiggle"))
            wiggle->SetTime(a->transform()->position().x * staggerAmount);
    }
}

ENG_REGISTER_TYPE(AnimationStagger);
