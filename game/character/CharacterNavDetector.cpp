#include "game/character/CharacterNavDetector.h"

#include <algorithm>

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
    if (!totem)
        for (BaseLocomotion* walker : eng::FindObjectsOfType<BaseLocomotion>())
            if (WalkerSceneLinks::IsTotem(walker)) {
                totem = walker;
                break;
            }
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
