#pragma once
// Touching a crow makes it scream; it takes every touch, even over the
// non-physical touchables.
#include "engine/core/Ref.h"
#include "game/touch/GameTouchable.h"

namespace eng { template <class T> class TypeBuilder; }
class AIController;

class CrowTouchLogic : public GameTouchable {
public:
    static void Reflect(eng::TypeBuilder<CrowTouchLogic>& t);
    eng::Ref<AIController> crow;
    void Start() override;
    bool CanOverRideNonPhysicals() override { return true; }
    bool AcceptTouch(GameTouch&) override { return true; }
    void OnTouchBegan(GameTouch& touch) override;
};
