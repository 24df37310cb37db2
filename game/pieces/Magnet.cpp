/*
 * Runs a small state machine that makes the object follow a target until a blocker stops it.
 * Update changes state by distance: a target coming near engages it, and the same target moving
 * off starts the following, during which LateUpdate copies its position. Touching a MagnetBlocker
 * puts the object on whole units and disengages it, and it is idle again once the target has left.
 * Navigation is refreshed when movement stops.
 */
#include "game/pieces/Magnet.h"

#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "game/nav/NavManager.h"
#include "game/pieces/MagnetBlocker.h"
#include "game/scene/GameScene.h"

ENG_REGISTER_ENUM(Magnet::followState, {{"NONE", Magnet::followState::NONE},
                                        {"FOLLOWING", Magnet::followState::FOLLOWING},
                                        {"ENGAGING", Magnet::followState::ENGAGING},
                                        {"DISENGAGING", Magnet::followState::DISENGAGING}});

void Magnet::Reflect(eng::TypeBuilder<Magnet>& t) {
    t.Base<eng::Behaviour>()
        .Field("lightBeamMeshRenderer", &Magnet::lightBeamMeshRenderer)
        .Field("followTarget", &Magnet::followTarget)
        .Field("currentFollowState", &Magnet::currentFollowState)
        .Field("hasCheckedNav", &Magnet::hasCheckedNav)
        .Field("movedLastFrame", &Magnet::movedLastFrame)
        .Field("magnetEngageDistance", &Magnet::magnetEngageDistance);
}

eng::Vector3 Magnet::snapVector3(eng::Vector3 input) {
    return {eng::math::RoundHalfEven(input.x), eng::math::RoundHalfEven(input.y), eng::math::RoundHalfEven(input.z)};
}

// Opens and closes a reconfiguration at once, since the magnet has already moved and no drag
// surrounds the change.
void Magnet::CheckNav() {
    if (NavManager* nav = GameScene::navManager()) {
        nav->NotifyReconfigurationBegan(gameObject());
        nav->NotifyReconfigurationEnded();
    }
    hasCheckedNav = true;
}

// Without a target it returns false and leaves distance alone, and Update then keeps the current
// state.
bool Magnet::TargetDistance(float& distance) const {
    const eng::Transform* target = followTarget.get();
    if (!target) return false;
    distance = glm::length(target->position() - transform()->position());
    return true;
}

void Magnet::Update() {
    float distance = 0.0f;
    if (!TargetDistance(distance)) return;
    switch (currentFollowState) {
    case followState::NONE:
        if (distance < magnetEngageDistance) {
            currentFollowState = followState::ENGAGING;
            if (eng::MeshRenderer* beam = lightBeamMeshRenderer.get()) beam->SetEnabled(true);
        }
        break;
    case followState::ENGAGING:
        if (distance > magnetEngageDistance) currentFollowState = followState::FOLLOWING;
        break;
    case followState::DISENGAGING:
        // Waits for the target to leave range; going idle sooner would engage the magnet again on
        // the next update.
        if (distance > magnetEngageDistance) {
            currentFollowState = followState::NONE;
            CheckNav();
        }
        break;
    case followState::FOLLOWING:
        break;
    }
}

void Magnet::LateUpdate() {
    if (currentFollowState != followState::FOLLOWING) return;
    const eng::Transform* target = followTarget.get();
    if (!target) return;
    eng::Vector3 gap = target->position() - transform()->position();
    // The gap is squared, so this means about 0.00001 units. The first still frame after a move
    // runs CheckNav, and hasCheckedNav prevents repeats.
    if (glm::dot(gap, gap) >= 1e-10f) {
        hasCheckedNav = false;
        movedLastFrame = true;
        transform()->SetPosition(target->position());
    } else if (!hasCheckedNav) {
        CheckNav();
    }
}

void Magnet::OnTriggerEnter(eng::Collider& other) {
    if (currentFollowState != followState::FOLLOWING) return;
    eng::GameObject* object = other.gameObject();
    if (!object || !object->GetComponent<MagnetBlocker>()) return;
    // Lands on the grid before following ends: (2.4, 0.5, -1.6) becomes (2, 0, -2).
    transform()->SetPosition(snapVector3(transform()->position()));
    currentFollowState = followState::DISENGAGING;
}

ENG_REGISTER_TYPE(Magnet);
