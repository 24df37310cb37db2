#pragma once
// An item the heroine can carry: level data hangs it on her carry point and
// puts it back under its old parent.
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace eng { class Transform; template <class T> class TypeBuilder; }

class PickableItem : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<PickableItem>& t);
    static constexpr const char* kCarryPath = "Quenna/QuennaArmature/root_c/artifact_c";
    eng::Ref<eng::Transform> _oldParent;

    // ---- action targets ----
    void AttachToPlayer();
    void DetachFromPlayer();
};
