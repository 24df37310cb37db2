#pragma once
// A touchable that toggles its crows between patrolling and idling back at
// their start each time a touch on it ends.
#include <vector>

#include "engine/core/Ref.h"
#include "game/touch/GameTouchable.h"

namespace eng { template <class T> class TypeBuilder; }
class AIController;

class TriggerAllCrows : public GameTouchable {
public:
    static void Reflect(eng::TypeBuilder<TriggerAllCrows>& t);

    std::vector<eng::Ref<AIController>> AIToTrigger;
    // Set: the crows idle, and the next touch lets them patrol.
    bool initialState = true;

    void OnTouchEnded(GameTouch& touch) override;
    // Every crow idles where it is.
    void StopAllCrows();
};
