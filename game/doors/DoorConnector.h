#pragma once
// Pairs two doors from level data, optionally unlocking both.
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }
class DoorComponent;

class DoorConnector : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<DoorConnector>& t);

    eng::Ref<DoorComponent> doorA;
    eng::Ref<DoorComponent> doorB;
    bool unlockDoorsAfterConnection = false;

    void MakeConnection();
};
