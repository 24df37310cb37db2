#pragma once
// The finale's thunderbird: hidden until born, then idle; it picks up the
// heroine and takes off, one clip per state, each state's clip played once
// on entry and the next state taken when it ends.
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace eng { class Animation; class Renderer; template <class T> class TypeBuilder; }

class ThunderbirdController : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<ThunderbirdController>& t);
    enum class AnimState { None = 0, Idle = 1, Born = 2, PickUpQuenna = 3, TakeOff = 4, Fly = 5 };

    eng::Ref<eng::Animation> animSystem;
    // The first renderer among its children: the creature's body.
    eng::Ref<eng::Renderer> _thunderbirdRenderer;
    AnimState _prevState = AnimState::None;
    AnimState _animState = AnimState::None;

    // ---- action targets ----
    void Born() { _animState = AnimState::Born; }
    void PickUpQuenna() { _animState = AnimState::PickUpQuenna; }

    void Start() override;
    // Then samples the clips, so a state's pose shows in the frame it is entered.
    void LateUpdate() override;

private:
    void UpdateAnimation(std::string_view clip);
    bool ClipEnded() const;
};
