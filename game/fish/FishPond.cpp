/*
 * Collects the fish and walls below its object into lists that each fish reads while steering, and
 * has the walls recompute their planes while the pond is away from its starting position.
 */
#include "game/fish/FishPond.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "game/fish/FishController.h"
#include "game/fish/FishPondWall.h"

void FishPond::Reflect(eng::TypeBuilder<FishPond>& t) { t.Base<eng::Behaviour>(); }

void FishPond::Start() {
    _fish.clear();
    _walls.clear();
    for (FishController* f : gameObject()->GetComponentsInChildren<FishController>()) _fish.emplace_back(f);
    for (FishPondWall* w : gameObject()->GetComponentsInChildren<FishPondWall>()) _walls.emplace_back(w);
    _cachedPosition = transform()->position();
}

void FishPond::Update() {
    const eng::Vector3 d = transform()->position() - _cachedPosition;
    // This compares squared lengths, so offsets under about 0.00001 units count as not moved.
    if (glm::dot(d, d) < 1e-10f) return;
    for (const auto& w : _walls)
        if (FishPondWall* wall = w.get()) wall->UpdatePlane();
}

ENG_REGISTER_TYPE(FishPond);
