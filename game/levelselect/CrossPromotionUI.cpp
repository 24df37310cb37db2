/*
 * Switches one promotion button and its "coming soon" text in opposite directions from a single
 * flag.
 */
#include "game/levelselect/CrossPromotionUI.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "game/widgets/UIButton.h"

void CrossPromotionUI::Reflect(eng::TypeBuilder<CrossPromotionUI>& t) {
    t.Base<eng::Behaviour>()
        .Field("comingSoonText", &CrossPromotionUI::comingSoonText)
        .Field("button", &CrossPromotionUI::button);
}

// Both parts are set on every call, so a later call with the other value undoes the earlier one.
// Either reference may be unset.
void CrossPromotionUI::UpdateComingSoonUI(bool isLive) {
    if (comingSoonText) comingSoonText->SetActive(!isLive);
    if (button) button->isEnabled = isLive;
}

ENG_REGISTER_TYPE(CrossPromotionUI);
