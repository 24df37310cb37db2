#pragma once
// The awake components of one kind, in the order they woke, and the frame
// hook that steps them (added when the first one joins, removed on reset).
#include <algorithm>
#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/World.h"

namespace eng {

template <class T>
class LiveList {
public:
    LiveList(FramePhase phase, std::function<void()> step) : _phase(phase), _step(std::move(step)) {}

    void Join(T* item) {
        if (!_hook) _hook = World::Get().AddHook(_phase, _step);
        if (std::find(_live.begin(), _live.end(), item) == _live.end()) _live.push_back(item);
    }
    void Leave(T* item) { std::erase(_live, item); }
    // Handles to every member, so a step may destroy any of them.
    std::vector<Ref<T>> Snapshot() const { return {_live.begin(), _live.end()}; }
    void Reset() {
        if (_hook) World::Get().RemoveHook(_hook);
        _hook = 0;
        _live.clear();
    }

private:
    FramePhase _phase;
    std::function<void()> _step;
    std::vector<T*> _live;
    int _hook = 0;
};

} // namespace eng
