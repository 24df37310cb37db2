/*
 * Start copies the source camera's far clip plane and drops one layer from the own camera's mask;
 * Update then copies orthographic size and local position every frame. Later changes to the
 * source's far clip are therefore not picked up.
 */
#include "game/particles/CopyCameraProperties.h"

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Project.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "game/core/D.h"

void CopyCameraProperties::Reflect(eng::TypeBuilder<CopyCameraProperties>& t) {
    t.Base<eng::Behaviour>()
        .Field("sourceCamera", &CopyCameraProperties::sourceCamera)
        .Field("targetPositionTransform", &CopyCameraProperties::targetPositionTransform);
}

void CopyCameraProperties::Start() {
    if (!targetPositionTransform) targetPositionTransform = transform();
    _localCamera = GetComponent<eng::Camera>();
    eng::Camera* source = sourceCamera.get();
    if (!source || !_localCamera) {
        D::Error("CopyCameraProperties on", gameObject()->name(), "needs a source camera and a camera of its own", gameObject());
        return;
    }
    _localCamera->farClipPlane = source->farClipPlane;
    const int ui = eng::Project::NameToLayer("GameUI");
    // A negative index means the layer was not found, and shifting by it would be undefined. Layer
    // 5, say, clears the bit worth 32 and leaves the others.
    if (ui >= 0) _localCamera->cullingMask &= ~(1 << ui);
}

void CopyCameraProperties::Update() {
    eng::Camera* source = sourceCamera.get();
    eng::Camera* own = _localCamera.get();
    if (!source || !own) return;
    own->orthographicSize = source->orthographicSize;
    // Local positions are copied, so the two world positions agree only if both parents share a
    // frame.
    if (eng::Transform* t = targetPositionTransform.get()) t->SetLocalPosition(source->transform()->localPosition());
}

ENG_REGISTER_TYPE(CopyCameraProperties);
