#pragma once
// One finger (or the left mouse button) as the game sees it: the touch hub
// keeps one record per live touch, hands it to exactly one owner and keeps
// the last one that ended. Touchables only read records and answer the hub;
// one that wants to keep a record past a callback holds shared_from_this().
#include <memory>

#include "engine/core/Ref.h"
#include "engine/input/Touch.h"
#include "engine/math/Math.h"

namespace eng { class GameObject; }

class GameTouch : public std::enable_shared_from_this<GameTouch> {
public:
    // Every field zero or none.
    GameTouch() = default;
    // Stamps startTime with the game time of this moment.
    explicit GameTouch(int touchId);

    int id = 0;
    // Began 0, Moved 1, Stationary 2, Ended 3, Canceled 4, as the platform numbers them.
    eng::TouchPhase phase = eng::TouchPhase::Began;
    eng::Vector2 pos{0.0f};
    eng::Vector2 lastPos{0.0f};
    eng::Vector2 initialPos{0.0f};
    float endTime = 0.0f;
    // 1 for a fresh touch, n + 1 when it continues a run of n quick taps, 0
    // once it has stopped being a tap.
    int tapCount = 0;
    eng::Ref<eng::GameObject> owner;

    float startTime() const { return _startTime; }
    bool isTap() const { return tapCount > 0; }

    // A new record with every field copied, the owner included.
    std::shared_ptr<GameTouch> Clone() const;
    // Overwrites every field of this record, the owner included.
    void Copy(const GameTouch& other);

private:
    float _startTime = 0.0f;
};
