#pragma once
// An action target that turns a character's head toward this object.
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }
class BaseLocomotion;

class CharacterLookAt : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<CharacterLookAt>& t);

    eng::Ref<BaseLocomotion> character;

    // Head tracking on, toward this object.
    void LookAtMe();
};
