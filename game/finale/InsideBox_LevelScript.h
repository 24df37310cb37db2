#pragma once
// The box level's first stage: two lids (rotating pieces) and two covers
// (sliders) that exclude each other. The first part found away from rest, in
// the order A, B, C, D, takes over: its toggle set shows, the other three
// handles close, and the carried pieces move under it; a cover's crow walks
// while its cover is open. With every part back at rest all handles open.
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace eng {
template <class T> class TypeBuilder;
class GameObject;
class Transform;
}
class AIController;
class AxisDragger;
class CombinationLock;
class GameTouchable;
class Rotatable;
class ToggleController;

class InsideBox_LevelScript : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<InsideBox_LevelScript>& t);

    eng::Ref<Rotatable> rotatableA, rotatableB;
    eng::Ref<AxisDragger> draggerC, draggerD;
    eng::Ref<GameTouchable> _handleA, _handleB, _handleC, _handleD;
    eng::Ref<eng::Transform> handleAnimContainerA, handleAnimContainerB, handleAnimContainerC, handleAnimContainerD;
    eng::Ref<eng::Transform> lidChild, lidParentA, lidParentB;
    eng::Ref<eng::Transform> coverChild, coverParentMain, coverParentC, coverParentD;
    eng::Ref<ToggleController> toggleController;
    eng::Ref<AIController> crowC, crowD;
    bool activeA = false, activeB = false, activeC = false, activeD = false;
    bool passedFirstStage = false;
    // For the scene's own sequences; not read here.
    eng::Ref<eng::GameObject> atRestPosition;
    eng::Ref<CombinationLock> combinationLock;
    eng::Ref<ToggleController> toggleController2;
    eng::Ref<eng::GameObject> combinationLockTrigger;
    eng::Ref<eng::GameObject> checksForSecondStage;
    eng::Ref<eng::GameObject> showSecondStage;

    // Action target: the first stage is over; every handle closes and both crows idle.
    void PassedFirstStage();

    // Stops, rewinds and plays the named clip on every clip player under the container.
    static void PlayInContainer(eng::Transform* container, std::string_view clip);

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    enum Part { A = 0, B = 1, C = 2, D = 3 };
    GameTouchable* Handle(int part) const;
    eng::Transform* Container(int part) const;
    // A handle closes only when open, and opens only when closed, with its clip.
    void DisableHandle(int part);
    void EnableHandle(int part);
    void DisableAllBut(int part);
    void TakeLid(int part, eng::Transform* parent);
    void TakeCover(int part);
    void BackAtRest();
};
