#pragma once
// The action targets of the hat pickup cinematic: the heroine takes the
// hat, it shrinks and goes onto her head, her costume changes and the
// camera zooms back out.
#include <string>

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"

namespace eng { template <class T> class TypeBuilder; }

class CameraLookAtPoint;
class CharacterLocomotion;
class CustomAnimTarget;
class HatPickup;

class CostumeChange : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<CostumeChange>& t);

    eng::Ref<HatPickup> _hat;
    std::string soundEvent;
    eng::Ref<eng::GameObject> dropShadow;
    eng::Ref<CameraLookAtPoint> zoomOutCameraLookAt;
    eng::Ref<CustomAnimTarget> changeHatAnimation;

    void Start() override;

    // ---- action targets ----
    void HoldHat();
    void HatOnHead();
    void ShrinkHat();
    void ChangeCostume();
    // Waits for the zoom; under fast-forward only starts it.
    eng::Routine HatZoomOut();
    // Under fast-forward neither animates nor sounds; waits one frame either way.
    eng::Routine ChangeHatAnimation();

private:
    CharacterLocomotion* Heroine();

    eng::Ref<CharacterLocomotion> _quenna;
};
