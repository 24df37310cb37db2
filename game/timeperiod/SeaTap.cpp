/*
 * Places pooled splashes on the water, either from a touch or at a position given by a caller such
 * as FruitDropper. Start fills the pool from the template, SplashPoint turns a touch ray into a
 * world point, and Splash moves the next pooled copy there and replays it. Without a template the
 * pool stays empty and each request only logs an error.
 */
#include "game/timeperiod/SeaTap.h"

#include <cmath>
#include <string>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/Transform.h"
#include "game/core/D.h"
#include "game/timeperiod/Splash.h"
#include "game/touch/GameTouch.h"

namespace {
// Splashes sit a little in front of the water so the surface does not cut them.
constexpr float kStepBack = 0.9f;
} // namespace

void SeaTap::Reflect(eng::TypeBuilder<SeaTap>& t) {
    t.Base<GameTouchable>()
        .Field("splashPrefab", &SeaTap::splashPrefab)
        .Field("splashes", &SeaTap::splashes)
        .Field("nextSplash", &SeaTap::nextSplash);
}

SeaTap::SeaTap() {
    claimOnTouchBegan = true;
    claimOnTouchNotTap = false;
    releaseOnTouchNotTap = true;
}

void SeaTap::Start() {
    if (!splashPrefab) {
        D::Error("SeaTap on \"" + gameObject()->name() + "\" has no splash template; taps on the sea make no splash");
        return;
    }
    for (int i = 0; i < kPoolSize; ++i) {
        eng::GameObject* copy = eng::SceneFile::Instantiate(*splashPrefab->gameObject());
        copy->transform()->SetPositionAndRotation({0.0f, 0.0f, 0.0f}, eng::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
        splashes.push_back(copy->GetComponent<::Splash>());
    }
}

bool SeaTap::SplashPoint(const eng::Ray& ray, eng::Vector3& point) const {
    // A nearly level ray is rejected as well, since dividing by its tiny y would put the point
    // extremely far away.
    if (std::fabs(ray.direction.y) < 1e-6f) return false;
    // Here t is negative for water ahead of the ray. From height 10 straight down to a sea at 0, t
    // is -10, the hit lies at height 0, and the step back raises the point to 0.9.
    const float t = (ray.origin.y - transform()->position().y) / ray.direction.y;
    point = ray.origin - ray.direction * t - ray.direction * kStepBack;
    return true;
}

// The splash comes as soon as the finger touches, unlike InteractiveItem, which acts when the
// touch ends.
void SeaTap::OnTouchBegan(GameTouch& touch) {
    eng::Camera* camera = eng::Camera::main();
    if (!camera) return;
    eng::Vector3 point;
    if (SplashPoint(camera->ScreenPointToRay({touch.pos.x, touch.pos.y, 0.0f}), point)) Splash(point);
}

void SeaTap::Splash(eng::Vector3 position) {
    if (splashes.empty()) {
        D::Error("SeaTap on \"" + gameObject()->name() + "\" has no splashes to play");
        return;
    }
    // The index is a public, reflected field, so it is checked before it is used on the pool.
    if (nextSplash < 0 || nextSplash >= int(splashes.size())) {
        D::Error("SeaTap on \"" + gameObject()->name() + "\": splash " + std::to_string(nextSplash) + " is outside its " +
                 std::to_string(splashes.size()) + " splashes; starting again from the first");
        nextSplash = 0;
    }
    if (::Splash* splash = splashes[nextSplash].get()) {
        splash->transform()->SetPosition(position);
        splash->Play();
    }
    // With three copies the order is 0, 1, 2, 0, so a fourth quick splash takes over the first
    // one. An empty slot still uses up its turn.
    nextSplash = (nextSplash + 1) % int(splashes.size());
}

ENG_REGISTER_TYPE(SeaTap);
