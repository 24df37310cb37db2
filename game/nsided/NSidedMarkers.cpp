/*
 * The marker components hold no fields; their types exist so that Under can find a place in a room
 * by type. The room queries search the tree on each call and keep nothing, so a caller that asks
 * every frame has to store the result, as CameraViewportController does. A failed search is logged
 * in Under and comes back as null, which the callers here pass on or treat as nothing to do.
 */
#include "game/nsided/NSidedMarkers.h"

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "game/core/D.h"
#include "game/linkages/TransformFollower.h"

void NSidedForwardDirection::Reflect(eng::TypeBuilder<NSidedForwardDirection>& t) { t.Base<eng::Behaviour>(); }
void NSidedFrame::Reflect(eng::TypeBuilder<NSidedFrame>& t) { t.Base<eng::Behaviour>(); }
void NSidedTreeRoot::Reflect(eng::TypeBuilder<NSidedTreeRoot>& t) { t.Base<eng::Behaviour>(); }
void NSidedFinalPathRoot::Reflect(eng::TypeBuilder<NSidedFinalPathRoot>& t) { t.Base<eng::Behaviour>(); }
void QuennaCloneRoot::Reflect(eng::TypeBuilder<QuennaCloneRoot>& t) { t.Base<eng::Behaviour>(); }

ENG_REGISTER_TYPE(NSidedForwardDirection);
ENG_REGISTER_TYPE(NSidedFrame);
ENG_REGISTER_TYPE(NSidedTreeRoot);
ENG_REGISTER_TYPE(NSidedFinalPathRoot);
ENG_REGISTER_TYPE(QuennaCloneRoot);

namespace nsided {
namespace {

// The first T under the room root, inactive objects included; a room built
// without it is a scene fault, said once per call.
template <class T> T* Under(eng::Transform* room, const char* what) {
    if (!room) {
        D::Error("NSided: a room root is missing; no", what, "can be found");
        return nullptr;
    }
    T* found = room->gameObject()->GetComponentInChildren<T>(true);
    if (!found) D::Error("NSided: room", room->gameObject(), "has no", what);
    return found;
}

} // namespace

// Only the sign matters, so forward need not be unit length. (-1, 0, 0) gives about 0.707 and
// faces the view; kLeftDirection gives 0 and does not.
bool FacesView(eng::Vector3 forward) { return glm::dot(forward, kViewDirection) > 0.0f; }

eng::Transform* ForwardMarker(eng::Transform* room) {
    auto* marker = Under<NSidedForwardDirection>(room, "NSidedForwardDirection");
    return marker ? marker->transform() : nullptr;
}

std::vector<eng::Ref<eng::Transform>> ForwardMarkers(const std::vector<eng::Ref<eng::Transform>>& rooms) {
    std::vector<eng::Ref<eng::Transform>> markers;
    markers.reserve(rooms.size());
    for (const auto& room : rooms) markers.emplace_back(ForwardMarker(room.get()));
    return markers;
}

// Needs an index from 0 to count - 1 and at least one room. With 4 rooms, 2 gives 1 and 0 wraps to
// 3; with a count of 0, index 0 would give -1.
int CycleBelow(int index, int count) { return index - 1 < 0 ? count - 1 : index - 1; }

// With 4 rooms, 1 gives 2 and 3 wraps to 0.
int CycleAbove(int index, int count) { return index + 1 > count - 1 ? 0 : index + 1; }

bool RoomFacesView(eng::Transform* room) {
    eng::Transform* marker = ForwardMarker(room);
    return marker && FacesView(marker->forward());
}

void HalfTurnFrame(eng::Transform* room) {
    auto* frame = Under<NSidedFrame>(room, "NSidedFrame");
    if (!frame) return;
    // The search starts at the frame and not at the room, so a TransformFollower elsewhere in the
    // room is not turned by mistake.
    auto* follower = Under<TransformFollower>(frame->transform(), "TransformFollower under its NSidedFrame");
    if (!follower) return;
    eng::Vector3 offset = follower->rotationOffset;
    // The half turn is added to the present offset and not wrapped: two calls take y from 0 to 180
    // to 360, which is the first orientation again.
    follower->SetRotationOffset(offset.x, offset.y + 180.0f, offset.z);
}

eng::Camera* RoomCamera(eng::Transform* room) { return Under<eng::Camera>(room, "camera"); }

eng::Transform* TreeRoot(eng::Transform* room) {
    auto* marker = Under<NSidedTreeRoot>(room, "NSidedTreeRoot");
    return marker ? marker->transform() : nullptr;
}

eng::Transform* FinalPathRoot(eng::Transform* room) {
    auto* marker = Under<NSidedFinalPathRoot>(room, "NSidedFinalPathRoot");
    return marker ? marker->transform() : nullptr;
}

// With any of the three missing the piece stays where it is, under its old parent.
void HangUnder(eng::Transform* piece, eng::Transform* marker, eng::Transform* facing, float yaw) {
    if (!piece || !marker || !facing) return;
    // The parent comes first, because the zero position below is meant relative to the marker.
    piece->SetParent(marker, false);
    piece->SetLocalPosition(eng::Vector3{0.0f});
    // Sets the world rotation, so the marker's own rotation has no effect on the piece. The yaw
    // has to follow, as this line would overwrite it.
    piece->SetRotation(facing->rotation());
    if (yaw != 0.0f) piece->Rotate({0.0f, yaw, 0.0f});
}

} // namespace nsided
