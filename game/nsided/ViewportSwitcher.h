#pragma once
// The room cycle of the rotating-rooms level: as the cube turns, the room
// turning out of view is replaced by the next room of the cycle, and a tree
// passes from room to room growing and shrinking stage by stage. Action
// targets restore the checkpoints' arrangements and place the final room.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/triggers/TriggerItem.h"

namespace eng {
template <class T> class TypeBuilder;
class Transform;
}
class CameraViewportController;

class ViewportSwitcher : public TriggerItem {
public:
    static void Reflect(eng::TypeBuilder<ViewportSwitcher>& t);

    // ---- action targets ----
    void AddRoom() { totalRooms += 1; }
    void StartTreeGrowing();
    void SecondPhaseRooms();
    void AssignFinalRoom();
    void PlaceFinalPathAndTree();
    void CheckpointBridgeRooms();
    void CheckpointWaterRooms();
    void CheckpointTreeRooms();

    int GetIndexBelow(int index) const;
    int GetIndexAbove(int index) const;
    int GetTreeIndexBelow(int index);
    int GetTreeIndexAbove(int index);

    void Start() override;
    void Update() override;

    eng::Ref<CameraViewportController> viewPortController;
    eng::Vector3 _forwardWS{0.0f};
    eng::Vector3 _leftWS{0.0f};
    std::vector<eng::Ref<eng::Transform>> rooms;
    std::vector<eng::Ref<eng::Transform>> _roomForwards;
    int _currentIndex = 0;
    int _nextIndex = 1;
    int totalRooms = 0;
    std::vector<eng::Ref<eng::Transform>> trees;
    int _currentTreeIndex = 0;
    int _nextTreeIndex = 1;
    bool treeGrowing = false;
    eng::Ref<eng::Transform> finalPath;
    int _belowDirection = 1;
    int _aboveDirection = 1;

private:
    // The entry of a scene array, or null with an error naming the array
    // when the index falls outside it.
    eng::Transform* At(const std::vector<eng::Ref<eng::Transform>>& list, int index, const char* name) const;
    bool Faces(int index) const;
    // The arrangement a checkpoint restores: the cycle on rooms front and
    // rear of totalRooms, and the frames turned so each faces its way.
    // Hangs the final path in the room with its facing; parks it when no
    // room is given.
    void PlaceFinalPath(eng::Transform* room, eng::Transform* facing);
    void Restore(int total, int front, int rear, bool turnFrontWhenFacing, bool turnRearWhenFacing);
};
