#pragma once
// Stand-in: a toggle button's selected state, which settings pages set to
// show a switch's position; the button's look and touch handling come later.
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }

class UIToggleButton : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<UIToggleButton>& t);

    bool selected = false;
};
