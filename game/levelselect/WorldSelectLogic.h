#pragma once
// The world-select control: moves between the main level select and the
// expansion hub, and marks the world the player is in.
#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }
class TriggerableActionSequence;
class UIImage;
class UILayout;

class WorldSelectLogic : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<WorldSelectLogic>& t);

    eng::Ref<TriggerableActionSequence> go_To_Original;
    eng::Ref<TriggerableActionSequence> go_To_Expansion;
    eng::Ref<TriggerableActionSequence> current_World_Reselected;
    eng::Ref<TriggerableActionSequence> play_Volcano;
    eng::Ref<UIImage> selectionIndicatorQL; // the main world's mark
    eng::Ref<UIImage> selectionIndicatorNR; // the expansion's mark
    std::string selectionIndicatorSubTexture_On;
    std::string selectionIndicatorSubTexture_Off;
    eng::Ref<UILayout> crossSellLinkIcon;
    eng::Ref<UILayout> crossSellLinkSpinner;

    void TouchedOriginal();
    // Before Volcano's unlock was shown the expansion opens by playing Volcano.
    void TouchedExpansion();
    void ShowCrossSellBusyIndicator() {}

    void Start() override;
};
