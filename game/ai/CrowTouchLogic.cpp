/*
 * Finds the AIController on its own object at start and asks it to scream when a touch begins;
 * without one, the touch does nothing.
 */
#include "game/ai/CrowTouchLogic.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "game/ai/AIController.h"

void CrowTouchLogic::Reflect(eng::TypeBuilder<CrowTouchLogic>& t) { t.Base<GameTouchable>(); }

void CrowTouchLogic::Start() { crow = gameObject()->GetComponent<AIController>(); }

void CrowTouchLogic::OnTouchBegan(GameTouch&) {
    if (AIController* c = crow.get()) c->TriggerScream();
}

ENG_REGISTER_TYPE(CrowTouchLogic);
