#pragma once
// One door of the level-select tower: its state from the catalogue, its
// clips and its button, and the sequences the tower starts for it.
#include "engine/anim/AnimationClip.h"
#include "engine/core/Ref.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Behaviour.h"
#include "game/levelnames/LevelName.h"

namespace eng {
class Animation;
template <class T> class TypeBuilder;
}
class AutoInterp;
class LevelSelectLogic;
class TouchTrigger;
class TriggerableActionSequence;

class UnlockableLevel : public eng::Behaviour {
public:
    // Stored values: Locked 0, Unlocked 1, Invisible 2.
    enum class LevelUnlockState : int { Locked = 0, Unlocked = 1, Invisible = 2 };

    static void Reflect(eng::TypeBuilder<UnlockableLevel>& t);

    LevelName levelName = LevelName::None;
    eng::Ref<LevelSelectLogic> levelSelectLogic;
    eng::Asset<eng::AnimationClip> clipOpen;
    eng::Asset<eng::AnimationClip> clipClosed;
    eng::Asset<eng::AnimationClip> clipUnlock;
    eng::Ref<TriggerableActionSequence> unlockSequence;
    eng::Ref<TriggerableActionSequence> firstCompleteSequence;
    eng::Ref<TriggerableActionSequence> completeSequence;
    eng::Ref<eng::Animation> unlockAnimation;
    eng::Ref<TouchTrigger> button;
    eng::Ref<AutoInterp> iconInterp;
    float unlockAnimationDuration = 2.0f;
    // Once a sequence took the door over, refreshes leave its clip and button alone.
    bool animationTriggeredBySequence = false;
    LevelUnlockState _state = LevelUnlockState::Invisible;

    LevelUnlockState state() const { return _state; }
    void RefreshState();
    void ShowClosed();
    void SelectLevel();

private:
    void PlayClip(const eng::Asset<eng::AnimationClip>& clip);
};
