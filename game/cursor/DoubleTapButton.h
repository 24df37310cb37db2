#pragma once
// A button that fires only on a double click: a click within RESET_TIME of
// the previous one completes a pair; the next click starts a new pair.
#include <functional>
#include <vector>

#include "engine/input/PointerEvents.h"
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }

class DoubleTapButton : public eng::Behaviour, public eng::IPointerClickHandler {
public:
    static void Reflect(eng::TypeBuilder<DoubleTapButton>& t);

    static constexpr float RESET_TIME = 0.5f;

    // The button's normal click: its listeners in the order they were added.
    std::vector<std::function<void()>> onClick;

    void OnPointerClick(eng::PointerEventData& eventData) override;

    float _lastTap = 0.0f;
    int _tapCount = 0;
};
