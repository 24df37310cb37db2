#pragma once
// A second camera that copies the camera the heroine's taps go through.
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace eng { class Camera; template <class T> class TypeBuilder; }
class PlayerInput;

class NavCameraFollower : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<NavCameraFollower>& t);

    eng::Ref<eng::Camera> navCamera;

    void Update() override;

private:
    eng::Ref<PlayerInput> _playerInput;
};
