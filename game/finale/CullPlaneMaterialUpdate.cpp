/*
 * After each frame's updates this derives a world-space plane from the transform and writes it to
 * the listed materials as _Plane.
 */
#include "game/finale/CullPlaneMaterialUpdate.h"

#include "engine/render/Material.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"

void CullPlaneMaterialUpdate::Reflect(eng::TypeBuilder<CullPlaneMaterialUpdate>& t) {
    t.Base<eng::Behaviour>()
        .Field("materialsToUpdate", &CullPlaneMaterialUpdate::materialsToUpdate)
        .Field("relPlaneDir", &CullPlaneMaterialUpdate::relPlaneDir);
}

void CullPlaneMaterialUpdate::LateUpdate() {
    const eng::Vector3 n = eng::math::Rotate(transform()->rotation(), relPlaneDir);
    // The plane offset is measured along n: a piece at height 2 with n (0,1,0) gives 1.5.
    // relPlaneDir must have unit length for the 0.5 to mean half a world unit.
    const float d = eng::math::Dot(n, transform()->position()) - 0.5f;
    for (const auto& material : materialsToUpdate)
        if (material) material->SetVector("_Plane", {n.x, n.y, n.z, d});
}

ENG_REGISTER_TYPE(CullPlaneMaterialUpdate);
