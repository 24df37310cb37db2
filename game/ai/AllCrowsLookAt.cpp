/*
 * Gathers every AIController in the scene at start and, when the action target fires, hands each
 * one that still exists this object's transform as its look-at target.
 */
#include "game/ai/AllCrowsLookAt.h"

#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"
#include "game/ai/AIController.h"

void AllCrowsLookAt::Reflect(eng::TypeBuilder<AllCrowsLookAt>& t) {
    t.Base<eng::Behaviour>().Target("AllCrowsLookAtTarget", &AllCrowsLookAt::AllCrowsLookAtTarget);
}

void AllCrowsLookAt::Collect() {
    crows.clear();
    for (AIController* crow : eng::FindObjectsOfType<AIController>()) crows.emplace_back(crow);
}

void AllCrowsLookAt::Start() { Collect(); }

void AllCrowsLookAt::AllCrowsLookAtTarget() {
    // A list that is still empty is gathered again here; one with entries is used as it stands.
    if (crows.empty()) Collect();
    for (const auto& crow : crows)
        if (AIController* c = crow.get()) c->lookAtObjectTarget = transform();
}

ENG_REGISTER_TYPE(AllCrowsLookAt);
