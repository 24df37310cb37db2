#pragma once
// A zone that only some movers may enter, listed in the navigation service.
#include "game/nav/NavAccessFlags.h"

namespace eng {
template <class T> class TypeBuilder;
}

struct RestrictiveNavZone {
    int zone = 0;
    NavAccessFlags accessors = NavAccessFlags::None;

    static void Reflect(eng::TypeBuilder<RestrictiveNavZone>& t);
};
