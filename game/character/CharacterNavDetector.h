#pragma once
// What a movable piece asks before it moves: whether the heroine stands on
// one of its brushes, directly or on the totem that stands on it.
#include <vector>

#include "engine/core/Ref.h"

namespace eng {
template <class T> class TypeBuilder;
class GameObject;
}

class BaseLocomotion;
class CharacterLocomotion;

class CharacterNavDetector {
public:
    static void Reflect(eng::TypeBuilder<CharacterNavDetector>& t);

    eng::Ref<CharacterLocomotion> character;
    eng::Ref<eng::GameObject> mainParent;
    std::vector<eng::Ref<eng::GameObject>> additionalParents;
    // The scene's totem companion (the first "TotemPole").
    eng::Ref<BaseLocomotion> totem;

    // Binds the heroine, the piece (unless set) and the totem.
    void Init(eng::GameObject* parent);
    bool IsCharacterPresent() const;
    void AddParent(eng::GameObject* parent);
    void RemoveParent(eng::GameObject* parent);
};
