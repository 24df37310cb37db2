#pragma once
// The turning cube of the rotating-rooms level: halts the heroine while the
// cube turns and while her room is turned away from the camera, swaps her
// with the clone in the front room each time the cube comes to rest, and
// switches all of the cube's handles on or off.
#include <vector>

#include "engine/core/Ref.h"
#include "game/triggers/TriggerItem.h"

namespace eng {
template <class T> class TypeBuilder;
class Collider;
class Transform;
}
class CameraViewportController;
class QuennaCloneFollower;
class Rotatable;

class NSidedCubeLogic : public TriggerItem {
public:
    static void Reflect(eng::TypeBuilder<NSidedCubeLogic>& t);

    // ---- action targets ----
    void ActivateAutoQuennaStop() { _autoQuennaStop = true; }
    void DeactivateAutoQuennaStop() { _autoQuennaStop = false; }
    void DisableAllRotators() { SetCollidersEnabled(false); }
    void EnableAllRotators() { SetCollidersEnabled(true); }

    // The follower whose room stands at the front, else the first one.
    QuennaCloneFollower* FrontFollower() const;

    void Start() override;
    void Update() override;
    void LateUpdate() override;

    eng::Ref<eng::Transform> mainContainer;
    eng::Ref<Rotatable> rotatable;
    std::vector<eng::Ref<eng::Collider>> colliders;
    bool _autoQuennaStop = false;
    bool _stopped = false;
    bool _swapped = false;
    std::vector<eng::Ref<QuennaCloneFollower>> followers;
    eng::Ref<CameraViewportController> viewportController;

private:
    void SetCollidersEnabled(bool enabled);
    void StopHer();
    bool _reportedNoFollower = false;
};
