#pragma once
// Runs its actions when a touch on it ends; once, unless repeatable.
#include "engine/core/Ref.h"
#include "game/actions/ActionSequence.h"
#include "game/touch/GameTouchable.h"

namespace eng {
class Animation;
template <class T> class TypeBuilder;
}

class TouchTrigger : public GameTouchable {
public:
    static void Reflect(eng::TypeBuilder<TouchTrigger>& t);

    eng::Ref<eng::Animation> targetAnimation;
    ActionSequence actions;
    bool repeatable = false;
    bool triggered = false;

    void OnTouchEnded(GameTouch& touch) override;

    // Starts the actions and, unless repeatable, marks the trigger used.
    void Trigger();
};
