/*
 * Names the targets after their local x and z when the rename flag is set.
 */
#include "game/scene/MassCubeRenamer.h"

#include <cmath>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "game/core/D.h"

void MassCubeRenamer::Reflect(eng::TypeBuilder<MassCubeRenamer>& t) {
    t.Base<eng::Behaviour>()
        .Field("targets", &MassCubeRenamer::targets)
        .Field("rename", &MassCubeRenamer::rename);
}

// At x 1.5 and z -3.25 the name is "1.5_3.25"; x keeps its sign, while z and -z give the same
// name.
std::string MassCubeRenamer::NameFor(eng::Vector3 localPosition) {
    // Floats in the game's usual text form (the shortest exact one).
    return D::FormatLogString(localPosition.x) + "_" + D::FormatLogString(std::abs(localPosition.z));
}

void MassCubeRenamer::Update() {
    if (!rename) return;
    for (const auto& ref : targets)
        if (eng::Transform* target = ref.get()) target->gameObject()->SetName(NameFor(target->localPosition()));
    // Clearing the flag ends the pass; otherwise every frame would rename the targets again.
    rename = false;
}

ENG_REGISTER_TYPE(MassCubeRenamer);
