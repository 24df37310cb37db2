#pragma once
// Prepares a scene for screenshots: stops camera panning, sets the cameras'
// orthographic size and hides the listed objects.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "game/camera/CameraPanController.h"

namespace eng { template <class T> class TypeBuilder; }

class ScreenshotHelper : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<ScreenshotHelper>& t);

    std::vector<eng::Ref<eng::Camera>> cameras;
    std::vector<eng::Ref<CameraPanController>> cameraPanControllers;
    std::vector<eng::Ref<eng::GameObject>> turnOff;
    float newCameraSize = 17.0f;

    // ---- action targets ----
    // The same under fast-forward: it finishes at once.
    void EnterScreenshotMode();
};
