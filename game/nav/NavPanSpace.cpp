#include "game/nav/NavPanSpace.h"

#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"

using namespace eng;

Vector3 NavPanSpace::panForward() const { return math::Normalized(math::MultiplyVector(panToWorld, math::Forward())); }

NavPanSpace NavPanSpace::Of(const Transform* panSpaceTransform) {
    NavPanSpace s;
    if (panSpaceTransform) {
        s.panToWorld = panSpaceTransform->localToWorldMatrix();
        // The same inverse Transform::InverseTransformPoint takes, so points
        // agree bit for bit with the scene root's own conversion.
        s.worldToPan = panSpaceTransform->worldToLocalMatrix();
    }
    s.viewPosition = s.PanToWorld(Vector3(0.0f));
    s.viewForward = s.panForward();
    if (Camera* cam = Camera::main()) {
        s.viewForward = cam->transform()->forward();
        s.viewPosition = cam->transform()->position();
    }
    return s;
}
