#pragma once
// The empty markers a room root carries (only their transforms and presence
// matter) and the room queries the rotating-rooms scripts share.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"

namespace eng {
template <class T> class TypeBuilder;
class Camera;
class Transform;
}

// Its forward vector is the room's facing.
class NSidedForwardDirection : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<NSidedForwardDirection>& t);
};

// Holds the TransformFollower that turns the room's frame with the cube.
class NSidedFrame : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<NSidedFrame>& t);
};

// Where a tree stage is hung.
class NSidedTreeRoot : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<NSidedTreeRoot>& t);
};

// Where the final path is hung.
class NSidedFinalPathRoot : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<NSidedFinalPathRoot>& t);
};

// On the room root itself: the heroine's clone measures against it.
class QuennaCloneRoot : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<QuennaCloneRoot>& t);
};

namespace nsided {

// The level's fixed horizontal view and left directions in world space.
inline constexpr eng::Vector3 kViewDirection{-0.70710677f, 0.0f, -0.70710677f};
inline constexpr eng::Vector3 kLeftDirection{-0.70710677f, 0.0f, 0.70710677f};

// A facing strictly along the view counts; perpendicular (dot 0) does not.
bool FacesView(eng::Vector3 forward);
// The room's forward marker under the root (itself included), or null with
// an error in the log.
eng::Transform* ForwardMarker(eng::Transform* room);
// The forward marker of each room, in the rooms' order (null where one has none).
std::vector<eng::Ref<eng::Transform>> ForwardMarkers(const std::vector<eng::Ref<eng::Transform>>& rooms);
// The room before / after index in a cycle of count rooms, wrapping at the ends.
int CycleBelow(int index, int count);
int CycleAbove(int index, int count);
// FacesView of the room's forward marker; false when it has none.
bool RoomFacesView(eng::Transform* room);
// The frame of the room turns by a further 180 degrees about its y axis.
void HalfTurnFrame(eng::Transform* room);
// The camera, tree root and final-path root under the room root (the first
// one found), or null with an error.
eng::Camera* RoomCamera(eng::Transform* room);
eng::Transform* TreeRoot(eng::Transform* room);
eng::Transform* FinalPathRoot(eng::Transform* room);
// Hangs the piece under the marker (local position zero) with the world
// rotation of the facing, then turns it about its own y axis by yaw degrees.
void HangUnder(eng::Transform* piece, eng::Transform* marker, eng::Transform* facing, float yaw);

} // namespace nsided
