/*
 * Places a target node vertically for the chosen slide. The slide calls, also bound as reflected
 * targets, only store which transition runs; LateUpdate then turns slideTime and the current
 * heights of node and parent into a centre y.
 */
#include "game/ui/UILayoutTransition.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "game/ui/UILayout.h"

void UILayoutTransition::Reflect(eng::TypeBuilder<UILayoutTransition>& t) {
    t.Base<eng::Behaviour>()
        .Field("targetLayout", &UILayoutTransition::targetLayout)
        .Field("slideTime", &UILayoutTransition::slideTime)
        .Animatable("slideTime", &UILayoutTransition::slideTime)
        .Target("SlideInFromTop", &UILayoutTransition::SlideInFromTop)
        .Target("SlideOutToTop", &UILayoutTransition::SlideOutToTop)
        .Target("SlideInFromBottom", &UILayoutTransition::SlideInFromBottom)
        .Target("SlideOutToBottom", &UILayoutTransition::SlideOutToBottom);
}

void UILayoutTransition::Start() { _animation = gameObject()->GetComponent<eng::Animation>(); }

float UILayoutTransition::CentreY(Transition transition, float h, float ph, float t) {
    // The centre y at which the node just touches the parent from outside. With ph 100 and h 20 it
    // is 60, so SlideInFromTop goes from 60 at t 0 to 40 at t 1, where the node's top meets the
    // parent's at 50.
    const float edge = (ph + h) * 0.5f;
    switch (transition) {
    case Transition::SlideInFromTop: return edge - h * t;
    case Transition::SlideOutToTop: return edge - h * (1.0f - t);
    case Transition::SlideInFromBottom: return h * t - edge;
    case Transition::SlideOutToBottom: return h * (1.0f - t) - edge;
    case Transition::None: break;
    }
    return 0.0f;
}

void UILayoutTransition::LateUpdate() {
    UILayout* target = targetLayout.get();
    if (!_animation || _transition == Transition::None || !target) return;
    const UILayout* parent = target->parentLayout();
    const float ph = parent ? parent->layoutHeight : 0.0f;
    // Only y is replaced; x and z keep the values the target already has.
    eng::Vector3 c = target->centre();
    c.y = CentreY(_transition, target->layoutHeight, ph, slideTime);
    target->SetCentre(c);
}

ENG_REGISTER_TYPE(UILayoutTransition);
