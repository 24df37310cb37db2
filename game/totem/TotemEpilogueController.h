#pragma once
// The totem's shaking at the end of its story.
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace eng {
template <class T> class TypeBuilder;
class Animation;
}

class TotemEpilogueController : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<TotemEpilogueController>& t);
    eng::Ref<eng::Animation> anim;
    // Action target; finishes at once.
    void VibrateBlend();
};
