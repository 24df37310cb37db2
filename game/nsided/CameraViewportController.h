#pragma once
// Draws two room roots of the rotating-rooms level into one frame: the front
// room at the origin and the rear room at an off position, each through its
// own camera, the rear one first and the front one over it clearing depth
// only. Rooms that are neither are parked far apart with their cameras off.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/triggers/TriggerItem.h"

namespace eng {
template <class T> class TypeBuilder;
class Camera;
class Transform;
}

class CameraViewportController : public TriggerItem {
public:
    static void Reflect(eng::TypeBuilder<CameraViewportController>& t);

    // ---- action targets ----
    void DisableViewportScrolling() { viewportScrollingEnabled = false; }
    void EnableViewportScrolling();
    void KillMainCamera();
    void ShowOnlyFinalRoom();
    void UpdateQuennaCurrentRoom();

    void SetRoots(std::vector<eng::Ref<eng::Transform>> roots);
    void SetRearViewport(eng::Transform* rear);
    void UpdateStates();
    eng::Vector3 GetOffPosition(int index) const { return _offPosition * static_cast<float>(index + 2); }
    eng::Transform* roomContainingQuenna() const { return _roomContainingQuenna.get(); }
    const std::vector<eng::Ref<eng::Transform>>& roots() const { return _roots; }

    void Start() override;
    void LateUpdate() override;

    std::vector<eng::Ref<eng::Transform>> _roots;
    eng::Vector3 _offPosition{0.0f, 0.0f, -100.0f};
    // The view direction shared by every instance; normalised when any starts.
    static inline eng::Vector3 forwardWS{-1.0f, 0.0f, -1.0f};
    bool viewportScrollingEnabled = false;
    std::vector<eng::Ref<eng::Camera>> sceneCameras;
    eng::Ref<eng::Transform> frontRoot;
    eng::Ref<eng::Transform> rearRoot;

private:
    // A room's camera and forward marker, kept once found: the late update
    // asks for both rooms' every frame, and a room is a deep tree to search.
    struct RoomParts {
        eng::Ref<eng::Transform> room;
        eng::Ref<eng::Camera> camera;
        eng::Ref<eng::Transform> forward;
    };
    RoomParts& PartsOf(eng::Transform* room);
    // nsided::RoomCamera and nsided::ForwardMarker through the kept parts.
    eng::Camera* CameraOf(eng::Transform* room);
    eng::Transform* ForwardOf(eng::Transform* room);
    void SetCameraEnabled(eng::Transform* room, bool enabled);

    eng::Ref<eng::Transform> _roomContainingQuenna;
    std::vector<RoomParts> _parts;
};
