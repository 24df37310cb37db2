#pragma once
// The sea's surface: a tap splashes where the touch ray meets the water, and
// the falling fruit splashes where it lands. Three splashes are pooled and
// used in turn.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/touch/GameTouchable.h"

namespace eng { template <class T> class TypeBuilder; }
class Splash;

class SeaTap : public GameTouchable {
public:
    static void Reflect(eng::TypeBuilder<SeaTap>& t);
    static constexpr int kPoolSize = 3;

    SeaTap();

    eng::Ref<::Splash> splashPrefab;
    std::vector<eng::Ref<::Splash>> splashes;
    int nextSplash = 0;

    void OnTouchBegan(GameTouch& touch) override;
    void Splash(eng::Vector3 position);
    // Where a ray meets the sea's plane, stepped back toward its origin;
    // false for a ray along the plane, which never meets it.
    bool SplashPoint(const eng::Ray& ray, eng::Vector3& point) const;

    void Start() override;
};
