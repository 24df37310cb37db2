#pragma once
// Exchanges the soft cursor's look at run time (bound to a UI event in the scene).
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Resources.h"
#include "game/cursor/CursorPref.h"

namespace eng { template <class T> class TypeBuilder; }

class SwapCursor : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<SwapCursor>& t);

    // Gives the cursor service the look at index; an index out of range, an
    // unset entry or no cursor service (portrait) changes nothing.
    void Swap(int index);

    std::vector<eng::Asset<CursorPref>> _cursors;
};
