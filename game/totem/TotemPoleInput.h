#pragma once
// The drag handle of the totem companion.
#include "engine/core/Ref.h"
#include "game/pieces/Dragger.h"

namespace eng { template <class T> class TypeBuilder; }

class TotemPole;

// Stand-in: a handle bound to the totem that snaps and stops the totem when
// cancelled; dragging the totem comes later.
class TotemPoleInput : public Dragger {
public:
    static void Reflect(eng::TypeBuilder<TotemPoleInput>& t);

    eng::Ref<TotemPole> totem;

    eng::GameObject* targetObject() override;
    void CancelDrag() override;
};
