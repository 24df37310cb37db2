#pragma once
// One promotion button of the level select: usable while its game is live,
// with a "coming soon" text in its place otherwise.
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace eng {
class GameObject;
template <class T> class TypeBuilder;
}
class UIButton;

class CrossPromotionUI : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<CrossPromotionUI>& t);

    eng::Ref<eng::GameObject> comingSoonText;
    eng::Ref<UIButton> button;

    void UpdateComingSoonUI(bool isLive);
};
