#include "game/character/CharacterNavDetector.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/character/CharacterLocomotion.h"
#include "game/character/WalkerSceneLinks.h"
#include "game/nav/NavBrushComponent.h"
#include "game/scene/GameScene.h"

namespace {

// A brush lies under an object when its object is that object or a descendant of it.
bool Under(const NavBrushComponent* brush, const eng::GameObject* parent) {
    return brush && parent && brush->transform()->IsChildOf(parent->transform());
}

// The scene's totems, inactive ones too, in file order, gathered once per
// scene load: every movable piece asks at its start, and a walk of the whole
// scene per piece made large scenes slow to start. A totem made later in the
// same scene is not seen until the next load; level scenes place theirs.
struct SceneTotems {
    bool gathered = false;
    std::uint64_t sceneLoad = 0;
    std::vector<eng::Ref<BaseLocomotion>> walkers;
};

// The first live totem on an active object, as a walk of the scene would meet it.
BaseLocomotion* FirstTotem() {
    static SceneTotems totems;
    const std::uint64_t load = eng::World::Get().sceneLoadCount();
    if (!totems.gathered || totems.sceneLoad != load) {
        totems.walkers.clear();
        for (BaseLocomotion* walker : eng::FindObjectsOfType<BaseLocomotion>(true))
            if (WalkerSceneLinks::IsTotem(walker)) totems.walkers.emplace_back(walker);
        totems.gathered = true;
        totems.sceneLoad = load;
    }
    for (const auto& ref : totems.walkers)
        if (BaseLocomotion* walker = ref.get(); walker && walker->gameObject()->activeInHierarchy()) return walker;
    return nullptr;
}

} // namespace

void CharacterNavDetector::Reflect(eng::TypeBuilder<CharacterNavDetector>& t) {
    t.Field("character", &CharacterNavDetector::character)
        .Field("mainParent", &CharacterNavDetector::mainParent)
        .Field("additionalParents", &CharacterNavDetector::additionalParents)
        .Field("totem", &CharacterNavDetector::totem);
}

void CharacterNavDetector::Init(eng::GameObject* parent) {
    if (!character) {
        if (GameScene* root = GameScene::instance()) root->EnsurePlayer();
        if (eng::GameObject* player = GameScene::player()) character = player->GetComponent<CharacterLocomotion>();
    }
    if (!mainParent) mainParent = parent;
    if (!totem) totem = FirstTotem();
}

bool CharacterNavDetector::IsCharacterPresent() const {
    CharacterLocomotion* her = character.get();
    NavBrushComponent* last = her ? her->lastValidBrush() : nullptr;
    if (!last) return false;
    NavBrushComponent* target = her->getTargetBrush();
    auto onPiece = [&](const NavBrushComponent* brush) {
        if (Under(brush, mainParent.get())) return true;
        for (const auto& p : additionalParents)
            if (p && Under(brush, p.get())) return true;
        return false;
    };
    if (onPiece(last) || onPiece(target)) return true;
    BaseLocomotion* t = totem.get();
    NavBrushComponent* totemBrush = t ? t->lastValidBrush() : nullptr;
    // She stands on the totem, which stands on the piece.
    return totemBrush && Under(last, t->gameObject()) && onPiece(totemBrush);
}

void CharacterNavDetector::AddParent(eng::GameObject* parent) {
    for (const auto& p : additionalParents)
        if (p.get() == parent) return;
    additionalParents.emplace_back(parent);
}

void CharacterNavDetector::RemoveParent(eng::GameObject* parent) {
    auto it = std::find_if(additionalParents.begin(), additionalParents.end(),
                           [&](const eng::Ref<eng::GameObject>& p) { return p.get() == parent; });
    if (it != additionalParents.end()) additionalParents.erase(it);
}
