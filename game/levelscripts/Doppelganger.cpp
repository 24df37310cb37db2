/*
 * Moves the heroine between two stacked worlds while leaving a double at her old place. Flip
 * copies her pose to the double, picks the search height for the new period, and casts a ray down
 * to find the ground she is teleported to.
 */
#include "game/levelscripts/Doppelganger.h"

#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "game/character/CharacterLocomotion.h"
#include "game/core/D.h"

void Doppelganger::Reflect(eng::TypeBuilder<Doppelganger>& t) {
    t.Base<eng::Behaviour>()
        .Field("player", &Doppelganger::player)
        .Field("doppel", &Doppelganger::doppel)
        .Field("rayCastSourceUpper", &Doppelganger::rayCastSourceUpper)
        .Field("rayCastSourceLower", &Doppelganger::rayCastSourceLower)
        .Field("rayCastSourceCurrent", &Doppelganger::rayCastSourceCurrent);
}

void Doppelganger::Flip(DayNightControl::TimePeriod period) {
    if (!player) {
        D::Error("Doppelganger has no player to flip", gameObject());
        return;
    }
    // Taken before the teleport, so the double gets her old place. If she stands at (3, 40, 7) and
    // the night search height is -10, the ray starts at (3, -10, 7); ground at y -25 puts her at
    // (3, -25, 7).
    const eng::Vector3 at = player->position();
    if (doppel) doppel->SetPositionAndRotation(at, player->rotation());
    rayCastSourceCurrent = period == DayNightControl::TimePeriod::NIGHT ? rayCastSourceLower : rayCastSourceUpper;
    eng::RaycastHit hit;
    const eng::Ray down{{at.x, rayCastSourceCurrent, at.z}, {0.0f, -1.0f, 0.0f}};
    // With no ground in reach she stays put, though the double has already moved.
    if (!eng::Physics::Raycast(down, hit, kRayLength, kGroundLayerMask)) return;
    auto* walker = player->gameObject()->GetComponent<CharacterLocomotion>();
    if (!walker) {
        D::Error("Doppelganger: the player has no CharacterLocomotion; she stays", gameObject());
        return;
    }
    walker->Teleport(eng::Vector3{at.x, hit.point.y, at.z});
}

ENG_REGISTER_TYPE(Doppelganger);
