/*
 * Keeps two rooms of a cycle in place and moves the others away, going by how the current room's
 * marker is turned. Start collects one list of markers and runs Step at once, so the layout is set
 * before the first LateUpdate; after that Step runs every frame. The two indexes carry the state
 * from one step to the next.
 */
#include "game/nsided/NSidedRegions.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "game/core/D.h"
#include "game/nsided/NSidedMarkers.h"

void NSidedRegions::Reflect(eng::TypeBuilder<NSidedRegions>& t) {
    t.Base<eng::Behaviour>()
        .Field("_activePosition", &NSidedRegions::_activePosition)
        .Field("_inactivePosition", &NSidedRegions::_inactivePosition)
        .Field("rooms", &NSidedRegions::rooms)
        .Field("_currentIndex", &NSidedRegions::_currentIndex)
        .Field("_nextIndex", &NSidedRegions::_nextIndex);
}

int NSidedRegions::GetIndexBelow(int index) const { return nsided::CycleBelow(index, static_cast<int>(rooms.size())); }

int NSidedRegions::GetIndexAbove(int index) const { return nsided::CycleAbove(index, static_cast<int>(rooms.size())); }

void NSidedRegions::Start() {
    _forwardWS = nsided::kViewDirection;
    _leftWS = nsided::kLeftDirection;
    _roomForwards = nsided::ForwardMarkers(rooms);
    Step();
}

void NSidedRegions::LateUpdate() { Step(); }

void NSidedRegions::Step() {
    const int count = static_cast<int>(_roomForwards.size());
    // The bound is the marker list built in Start, not rooms, so a room added later has no marker
    // here until Start runs again.
    if (_currentIndex < 0 || _currentIndex >= count) {
        D::Error("NSidedRegions: room", _currentIndex, "is outside its", count, "rooms", gameObject());
        return;
    }
    eng::Transform* marker = _roomForwards[_currentIndex].get();
    if (!marker) return;
    const eng::Vector3 forward = marker->forward();
    // While the current room faces the view, its lean to the left or right picks the neighbour.
    // Once it faces away, or stands exactly side-on with a product of 0, the next room becomes
    // current and is tested in the following step.
    if (glm::dot(forward, _forwardWS) > 0.0f)
        _nextIndex = glm::dot(forward, _leftWS) > 0.0f ? GetIndexBelow(_currentIndex) : GetIndexAbove(_currentIndex);
    else
        std::swap(_currentIndex, _nextIndex);
    // Multiplying by i + 1 keeps parked rooms apart: with the default offset, room 0 waits at (60,
    // 60, 60) and room 2 at (180, 180, 180).
    for (int i = 0; i < static_cast<int>(rooms.size()); ++i)
        if (eng::Transform* room = rooms[i].get())
            room->SetPosition(i == _currentIndex || i == _nextIndex ? _activePosition
                                                                    : _inactivePosition * static_cast<float>(i + 1));
}

ENG_REGISTER_TYPE(NSidedRegions);
