#pragma once
// The planting spot: once the bell's figure has the berry and the roller
// rests inside this object's collider, a figure comes out and plants the
// berry, once. The roller is locked meanwhile.
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"

namespace eng { class Animation; class GameObject; template <class T> class TypeBuilder; }
class BellRinger;
class Dragger;

class PlantTreeTrigger : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<PlantTreeTrigger>& t);

    eng::Ref<Dragger> roller;
    eng::Ref<BellRinger> ringer;
    eng::Ref<eng::Animation> treeDoorway;
    bool animActive = false;
    bool stageComplete = false;
    eng::Ref<eng::GameObject> manPlantBerry;

    void OpenDoor();
    void CloseDoor();
    eng::Routine StartAnimationSequence();

    void Start() override;
    void Update() override;
};
