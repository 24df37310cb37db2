#pragma once
// The level select's party decorations: fireworks and candles, shown only in
// the anniversary's date range with party mode on.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace eng {
class GameObject;
template <class T> class TypeBuilder;
}
class AnniversaryDateChecker;
class TriggerableActionSequence;

class AnniversaryLevelSelectLogic : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<AnniversaryLevelSelectLogic>& t);

    eng::Ref<AnniversaryDateChecker> anniversaryDateChecker;
    eng::Ref<eng::GameObject> textAndFireWorks;
    eng::Ref<TriggerableActionSequence> actionSequence;
    std::vector<eng::Ref<eng::GameObject>> candles;

    // Shows or hides every decoration; with both set, also plays the party sequence.
    void SetAnniversaryGameObjetsActve(bool enable, bool showSequence);

    void Start() override;
};
