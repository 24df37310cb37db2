#pragma once
// Shows or hides an object from level data. When the object held walkable
// brushes at scene start, every change asks navigation for a rescan.
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace eng {
class GameObject;
template <class T> class TypeBuilder;
}

class TriggerObjectActive : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<TriggerObjectActive>& t);

    // Defaults to this component's own object.
    eng::Ref<eng::GameObject> affectedObject;
    bool startActive = true;

    bool containsNav() const { return _containsNav; }

    // ---- action targets ----
    void DoTrigger() { Activate(); }
    void Activate() { SetAffectedActive(true); }
    void DeActivate() { SetAffectedActive(false); }

    void Start() override;

private:
    bool _containsNav = false;

    void SetAffectedActive(bool active);
};
