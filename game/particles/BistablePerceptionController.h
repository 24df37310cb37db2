#pragma once
// The two-way view: an inverted camera mirrors the main camera's view about
// a look-at point, and level data chooses which of the two reads the taps.
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace eng { class Camera; template <class T> class TypeBuilder; }
class CameraLookAtPoint;

class BistablePerceptionController : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<BistablePerceptionController>& t);

    eng::Ref<eng::Camera> invertCam;
    eng::Ref<CameraLookAtPoint> refLookAtPoint;
    eng::Ref<eng::Camera> _camera;

    // ---- action targets: the heroine's taps through the inverted or the main view ----
    void UseInvertCamForInput();
    void UseNormalCamForInput();

    void Start() override;
    void LateUpdate() override;

private:
    static void SetInputCamera(eng::Camera* camera);
};
