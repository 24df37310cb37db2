#pragma once
// The level select's two promotion buttons, live or "coming soon" as the
// remote configuration's flags say; without a fetched record they stay as the
// scene has them.
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }
class CrossPromotionUI;

class CrossPromotionLogic : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<CrossPromotionLogic>& t);

    eng::Ref<CrossPromotionUI> tarnelPromo;
    eng::Ref<CrossPromotionUI> veskinPromo;

    // ---- action target: applies the flags at once, then waits one frame ----
    eng::Routine ApplyUpdate();
};
