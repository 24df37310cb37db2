#pragma once
// Slides a page in or out across its parent's top or bottom edge while the
// object's clip drives slideTime from 0 to 1; the chosen slide keeps
// rewriting the position every frame until another is chosen.
#include "engine/anim/Animation.h"
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }

class UILayout;

class UILayoutTransition : public eng::Behaviour {
public:
    enum class Transition { None = 0, SlideInFromTop = 1, SlideOutToTop = 2, SlideInFromBottom = 3, SlideOutToBottom = 4 };
    static void Reflect(eng::TypeBuilder<UILayoutTransition>& t);

    eng::Ref<UILayout> targetLayout;
    float slideTime = 0.0f;

    void Start() override;
    void LateUpdate() override;

    void SlideInFromTop() { _transition = Transition::SlideInFromTop; }
    void SlideOutToTop() { _transition = Transition::SlideOutToTop; }
    void SlideInFromBottom() { _transition = Transition::SlideInFromBottom; }
    void SlideOutToBottom() { _transition = Transition::SlideOutToBottom; }
    Transition transition() const { return _transition; }

    // The target's centre y for a slide at time t (the parent centred on y = 0).
    static float CentreY(Transition transition, float height, float parentHeight, float t);

private:
    Transition _transition = Transition::None;
    eng::Ref<eng::Animation> _animation;
};
