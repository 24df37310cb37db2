/*
 * Creates and copies touch records; a clone is filled through Copy, so a new field must be added
 * there to survive either.
 */
#include "game/touch/GameTouch.h"

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

GameTouch::GameTouch(int touchId) : id(touchId), _startTime(eng::Time::time()) {}

std::shared_ptr<GameTouch> GameTouch::Clone() const {
    auto copy = std::make_shared<GameTouch>();
    copy->Copy(*this);
    return copy;
}

void GameTouch::Copy(const GameTouch& other) {
    id = other.id;
    phase = other.phase;
    pos = other.pos;
    lastPos = other.lastPos;
    initialPos = other.initialPos;
    // The start time is copied, so a clone keeps the original's age.
    _startTime = other._startTime;
    endTime = other.endTime;
    tapCount = other.tapCount;
    owner = other.owner;
}
