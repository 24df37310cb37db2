/*
 * Turns the end of a touch into Trigger, which runs the sound and then the animation hook; both
 * are empty until a subclass overrides them.
 */
#include "game/timeperiod/InteractiveItem.h"

#include "engine/scene/Reflect.h"

void InteractiveItem::Reflect(eng::TypeBuilder<InteractiveItem>& t) { t.Base<GameTouchable>(); }

InteractiveItem::InteractiveItem() {
    claimOnTouchBegan = true;
    claimOnTouchNotTap = false;
    releaseOnTouchNotTap = true;
}

void InteractiveItem::OnTouchEnded(GameTouch&) { Trigger(); }

void InteractiveItem::Trigger() {
    PlaySound();
    PlayAnimation();
}

ENG_REGISTER_TYPE(InteractiveItem);
