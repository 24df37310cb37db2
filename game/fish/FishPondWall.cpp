/*
 * Derives the plane that fish measure their distance from out of the wall's transform.
 */
#include "game/fish/FishPondWall.h"

#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"

void FishPondWall::Reflect(eng::TypeBuilder<FishPondWall>& t) {
    t.Base<eng::Behaviour>().Field("size", &FishPondWall::size).Field("hasConvexCorners", &FishPondWall::hasConvexCorners);
}

void FishPondWall::UpdatePlane() {
    _plane.normal = eng::math::Normalized(transform()->forward());
    // A wall at z = 3 facing +z gets distance -3, so a point at z = 5 measures 2.
    _plane.distance = -glm::dot(_plane.normal, transform()->position());
}

ENG_REGISTER_TYPE(FishPondWall);
