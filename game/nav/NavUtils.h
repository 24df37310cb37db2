#pragma once
// Action targets that change the brushes on this object and below it. None
// brackets its change with a reconfiguration: the links follow at the next
// rescan that something else causes.
#include "engine/scene/Behaviour.h"

namespace eng {
template <class T> class TypeBuilder;
class GameObject;
}

class NavUtils : public eng::Behaviour {
public:
    int newZone = 0;

    // Every brush on the object or its active descendants gets newZone
    // (their boundaries keep their zones).
    void DoSetZone();
    // Deactivates the object of every brush on the object or its active descendants.
    void DoDisableNav();
    // Activates the object of every brush on the object or its descendants,
    // inactive ones included, so that it brings back what DoDisableNav took away.
    void DoEnableNav();

    static void SetZoneForChildren(eng::GameObject* parent, int zone);
    static void EnableNavForChildren(eng::GameObject* parent, bool enable);

    static void Reflect(eng::TypeBuilder<NavUtils>& t);
};
