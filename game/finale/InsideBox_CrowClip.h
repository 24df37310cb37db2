#pragma once
// Hides a crow of the box level while it is at or below a height, so that it
// vanishes into the box rather than showing through its floor.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace eng {
template <class T> class TypeBuilder;
class Renderer;
class Transform;
}

class InsideBox_CrowClip : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<InsideBox_CrowClip>& t);
    std::vector<eng::Ref<eng::Renderer>> renderers;
    eng::Ref<eng::Transform> crow;
    float clipTheshold = 0.0f;
    // The state last applied; the renderers are written only when it changes.
    bool visible = false;
    void LateUpdate() override;
};
