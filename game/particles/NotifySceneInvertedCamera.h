#pragma once
// Tells the scene root which camera is its inverted one (crows seen through
// it count as on screen).
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace eng { class Camera; template <class T> class TypeBuilder; }

class NotifySceneInvertedCamera : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<NotifySceneInvertedCamera>& t);
    eng::Ref<eng::Camera> invertedCamera;
    // Action target.
    void SetAsCurrentInvertedCamera();
};
