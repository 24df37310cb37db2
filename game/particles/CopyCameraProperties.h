#pragma once
// Keeps an overlay camera in step with a source camera: the same far clip
// (taken once), orthographic size and local position; it never draws the
// game's UI layer.
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace eng { class Camera; class Transform; template <class T> class TypeBuilder; }

class CopyCameraProperties : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<CopyCameraProperties>& t);

    eng::Ref<eng::Camera> sourceCamera;
    // Its own transform when unset.
    eng::Ref<eng::Transform> targetPositionTransform;
    eng::Ref<eng::Camera> _localCamera;

    void Start() override;
    void Update() override;
};
