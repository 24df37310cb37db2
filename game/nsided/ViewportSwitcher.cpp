/*
 * Picks the room pair for the viewports by testing, each Update, how the current room's marker
 * stands to the view. While it faces the view, the side it leans to chooses the next room, which
 * goes to the controller's rear viewport and, during tree growing, receives the next tree stage;
 * once it turns away, current and next change places. The lists rooms and _roomForwards are read
 * with the same indexes, so replacing one affects how the other is read. The action targets
 * rewrite the state Update works from, and Start has to build the markers before a facing test.
 */
#include "game/nsided/ViewportSwitcher.h"

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "game/core/D.h"
#include "game/nsided/CameraViewportController.h"
#include "game/nsided/NSidedMarkers.h"

namespace {

// Where the final path waits while no room shows the last tree stage.
constexpr eng::Vector3 kFinalPathParking{30.0f, 50.0f, -30.0f};
constexpr float kFinalPathYaw = -45.0f;

} // namespace

void ViewportSwitcher::Reflect(eng::TypeBuilder<ViewportSwitcher>& t) {
    t.Base<TriggerItem>()
        .Field("viewPortController", &ViewportSwitcher::viewPortController)
        .Field("rooms", &ViewportSwitcher::rooms)
        .Field("_currentIndex", &ViewportSwitcher::_currentIndex)
        .Field("_nextIndex", &ViewportSwitcher::_nextIndex)
        .Field("totalRooms", &ViewportSwitcher::totalRooms)
        .Field("trees", &ViewportSwitcher::trees)
        .Field("_currentTreeIndex", &ViewportSwitcher::_currentTreeIndex)
        .Field("_nextTreeIndex", &ViewportSwitcher::_nextTreeIndex)
        .Field("treeGrowing", &ViewportSwitcher::treeGrowing)
        .Field("finalPath", &ViewportSwitcher::finalPath)
        .Field("_belowDirection", &ViewportSwitcher::_belowDirection)
        .Field("_aboveDirection", &ViewportSwitcher::_aboveDirection)
        .Target("AddRoom", &ViewportSwitcher::AddRoom)
        .Target("StartTreeGrowing", &ViewportSwitcher::StartTreeGrowing)
        .Target("SecondPhaseRooms", &ViewportSwitcher::SecondPhaseRooms)
        .Target("AssignFinalRoom", &ViewportSwitcher::AssignFinalRoom)
        .Target("PlaceFinalPathAndTree", &ViewportSwitcher::PlaceFinalPathAndTree)
        .Target("CheckpointBridgeRooms", &ViewportSwitcher::CheckpointBridgeRooms)
        .Target("CheckpointWaterRooms", &ViewportSwitcher::CheckpointWaterRooms)
        .Target("CheckpointTreeRooms", &ViewportSwitcher::CheckpointTreeRooms);
}

eng::Transform* ViewportSwitcher::At(const std::vector<eng::Ref<eng::Transform>>& list, int index,
                                     const char* name) const {
    if (index < 0 || index >= static_cast<int>(list.size())) {
        D::Error("ViewportSwitcher:", name, "has no entry", index, "(it holds", static_cast<int>(list.size()), ")",
                 gameObject());
        return nullptr;
    }
    eng::Transform* entry = list[index].get();
    if (!entry) D::Error("ViewportSwitcher:", name, "entry", index, "is missing", gameObject());
    return entry;
}

// A missing marker counts as not facing, which Restore treats like a room turned away.
bool ViewportSwitcher::Faces(int index) const {
    eng::Transform* marker = At(_roomForwards, index, "_roomForwards");
    return marker && nsided::FacesView(marker->forward());
}

void ViewportSwitcher::Start() {
    _forwardWS = nsided::kViewDirection;
    _leftWS = nsided::kLeftDirection;
    _roomForwards = nsided::ForwardMarkers(rooms);
    // The controller gets the list as it is now; the targets that replace rooms later do not call
    // SetRoots again.
    if (auto* controller = viewPortController.get()) controller->SetRoots(rooms);
}

// Resets the stage pair because Update swaps these two indexes even before growing starts.
void ViewportSwitcher::StartTreeGrowing() {
    treeGrowing = true;
    _currentTreeIndex = 0;
    _nextTreeIndex = 1;
}

void ViewportSwitcher::SecondPhaseRooms() {
    // Both rooms are fetched before anything changes, so a list without four entries leaves the
    // cycle as it was. That includes a second call, since the list then holds two.
    eng::Transform* third = At(rooms, 2, "rooms");
    eng::Transform* fourth = At(rooms, 3, "rooms");
    if (!third || !fourth) return;
    totalRooms = 2;
    _currentIndex = 0;
    _nextIndex = 1;
    // The facing tests keep reading the first two markers of the list built
    // at start: the level's second phase is laid out for that.
    rooms = {third, fourth};
}

void ViewportSwitcher::AssignFinalRoom() {
    auto* controller = viewPortController.get();
    eng::Transform* first = At(rooms, 0, "rooms");
    eng::Transform* second = At(rooms, 1, "rooms");
    if (!controller || !first || !second) return;
    // Uses the first two entries whatever the current index is, with the second room in front, so
    // it relies on the list having been reduced to the intended pair.
    controller->frontRoot = second;
    controller->rearRoot = first;
    if (Faces(1)) nsided::HalfTurnFrame(second);
    if (eng::Camera* camera = nsided::RoomCamera(second)) camera->SetEnabled(true);
}

void ViewportSwitcher::PlaceFinalPathAndTree() {
    eng::Transform* room = At(rooms, 1, "rooms");
    eng::Transform* facing = At(_roomForwards, 1, "_roomForwards");
    // The last entry is the final stage: index 4 of five trees. An empty list is tested first so
    // that it raises no error, and the path is still placed when there is no tree.
    eng::Transform* tree = trees.empty() ? nullptr : At(trees, static_cast<int>(trees.size()) - 1, "trees");
    if (!room || !facing) return;
    if (tree) nsided::HangUnder(tree, nsided::TreeRoot(room), facing, 0.0f);
    PlaceFinalPath(room, facing);
}

void ViewportSwitcher::PlaceFinalPath(eng::Transform* room, eng::Transform* facing) {
    eng::Transform* path = finalPath.get();
    if (!path) return;
    if (room) {
        nsided::HangUnder(path, nsided::FinalPathRoot(room), facing, kFinalPathYaw);
        return;
    }
    // Detached before it is moved, so the parking place is a world position and later moves of the
    // room do not carry the path along.
    path->SetParent(nullptr, true);
    path->SetPosition(kFinalPathParking);
}

// Each flag names the facing at which that room's frame gets a half turn. With false for the front
// and true for the rear, as in CheckpointBridgeRooms, room 2 is turned if it does not face the
// view and room 3 if it does. Nothing is changed unless the controller and both rooms exist.
void ViewportSwitcher::Restore(int total, int front, int rear, bool turnFrontWhenFacing, bool turnRearWhenFacing) {
    auto* controller = viewPortController.get();
    eng::Transform* frontRoom = At(rooms, front, "rooms");
    eng::Transform* rearRoom = At(rooms, rear, "rooms");
    if (!controller || !frontRoom || !rearRoom) return;
    totalRooms = total;
    _currentIndex = front;
    _nextIndex = rear;
    controller->frontRoot = frontRoom;
    controller->rearRoot = rearRoom;
    if (Faces(front) == turnFrontWhenFacing) nsided::HalfTurnFrame(frontRoom);
    if (Faces(rear) == turnRearWhenFacing) nsided::HalfTurnFrame(rearRoom);
    // Comes last because the roots and the frame turns have to be in place before the controller
    // updates from them.
    controller->UpdateStates();
}

void ViewportSwitcher::CheckpointBridgeRooms() { Restore(4, 2, 3, false, true); }

void ViewportSwitcher::CheckpointWaterRooms() { Restore(4, 0, 1, false, true); }

void ViewportSwitcher::CheckpointTreeRooms() {
    eng::Transform* third = At(rooms, 2, "rooms");
    eng::Transform* fourth = At(rooms, 3, "rooms");
    if (!third || !fourth) return;
    rooms = {fourth, third};
    // The order is now fourth, third, so the markers are rebuilt to match. Without this, index 0
    // would still test the old first room, which SecondPhaseRooms keeps on purpose.
    _roomForwards = nsided::ForwardMarkers(rooms);
    Restore(2, 0, 1, true, false);
}

// The cycle length is totalRooms, not the size of the list, so AddRoom can bring in a room already
// listed; the count must not exceed the list.
int ViewportSwitcher::GetIndexBelow(int index) const { return nsided::CycleBelow(index, totalRooms); }

int ViewportSwitcher::GetIndexAbove(int index) const { return nsided::CycleAbove(index, totalRooms); }

// Walks the stages back and forth instead of wrapping. With five trees, stage 4 leads to 3 and
// sets the below direction to -1, so going on the same way gives 2, while turning back gives 4
// again. The ends assign the directions rather than flip them, so asking every frame does no harm.
// At least two trees are needed, since stage 0 always leads to 1.
int ViewportSwitcher::GetTreeIndexBelow(int index) {
    const int last = static_cast<int>(trees.size()) - 1;
    if (index == 0) {
        _belowDirection = 1;
        _aboveDirection = -1;
        return 1;
    }
    if (index == last) {
        _belowDirection = -1;
        _aboveDirection = 1;
        return index - 1;
    }
    return index + _belowDirection;
}

// The mirror of GetTreeIndexBelow: at either end it sets the two directions the other way round,
// so both methods share one pair of fields and agree on which way leads back.
int ViewportSwitcher::GetTreeIndexAbove(int index) {
    const int last = static_cast<int>(trees.size()) - 1;
    if (index == 0) {
        _belowDirection = -1;
        _aboveDirection = 1;
        return 1;
    }
    if (index == last) {
        _belowDirection = 1;
        _aboveDirection = -1;
        return index - 1;
    }
    return index + _aboveDirection;
}

void ViewportSwitcher::Update() {
    auto* controller = viewPortController.get();
    if (!controller || !controller->viewportScrollingEnabled) return;
    eng::Transform* current = At(rooms, _currentIndex, "rooms");
    eng::Transform* currentFacing = At(_roomForwards, _currentIndex, "_roomForwards");
    if (!current || !currentFacing) return;
    const eng::Vector3 forward = currentFacing->forward();
    // Rooms and tree stages swap together so that each tree stays with its room. The new next room
    // is chosen in a later Update, once the new current room faces the view.
    if (!nsided::FacesView(forward)) {
        std::swap(_currentIndex, _nextIndex);
        std::swap(_currentTreeIndex, _nextTreeIndex);
    } else {
        // Here a negative product picks the index below, the reverse of the test in NSidedRegions.
        // A product of exactly 0 goes above.
        const bool down = glm::dot(forward, _leftWS) < 0.0f;
        _nextIndex = down ? GetIndexBelow(_currentIndex) : GetIndexAbove(_currentIndex);
        if (treeGrowing)
            _nextTreeIndex = down ? GetTreeIndexBelow(_currentTreeIndex) : GetTreeIndexAbove(_currentTreeIndex);
        eng::Transform* next = At(rooms, _nextIndex, "rooms");
        eng::Transform* nextFacing = At(_roomForwards, _nextIndex, "_roomForwards");
        // Leaving here also skips the tree switching at the end, so the active trees stay as they
        // were.
        if (!next || !nextFacing) return;
        controller->SetRearViewport(next);
        if (treeGrowing) {
            const int lastStage = static_cast<int>(trees.size()) - 1;
            // The tree is hung only if it is not already under the next room, so it is not placed
            // again every frame.
            eng::Transform* tree = At(trees, _nextTreeIndex, "trees");
            // Even stages are modelled facing the other way.
            if (tree && !tree->IsChildOf(next))
                nsided::HangUnder(tree, nsided::TreeRoot(next), nextFacing, _nextTreeIndex % 2 == 0 ? 180.0f : 0.0f);
            // The path goes with the last stage, wherever that is. With five trees, a next stage
            // of 4 puts it in the next room, a current stage of 4 with next 3 puts it in the
            // current room, and stages 2 and 3 park it.
            PlaceFinalPath(_nextTreeIndex == lastStage ? next : _currentTreeIndex == lastStage ? current : nullptr,
                           _nextTreeIndex == lastStage ? nextFacing : currentFacing);
        }
        // Done again every frame the next room faces the view: the level's
        // frames are laid out for the repeated turn.
        if (nsided::FacesView(nextFacing->forward())) nsided::HalfTurnFrame(next);
    }
    // Runs after a swap as well as after a new choice, leaving active just the trees of the two
    // current stages. Before growing starts, the trees keep the state the scene gave them.
    if (treeGrowing)
        for (int i = 0; i < static_cast<int>(trees.size()); ++i)
            if (eng::Transform* tree = trees[i].get())
                tree->gameObject()->SetActive(i == _currentTreeIndex || i == _nextTreeIndex);
}

ENG_REGISTER_TYPE(ViewportSwitcher);
