#pragma once
// The tap destination marker: two particle systems, one in the world on the
// tapped tile and one drawn over the scene just beyond the camera's near
// plane on the line of sight to the tile. It follows its tile every late
// frame, so it stays on a tile that a moving piece carries.
//
// The particle systems are driven through their registered action targets
// ("Play", "Clear"), so navigation does not link the particle library.
#include <functional>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"

namespace eng {
template <class T> class TypeBuilder;
class Camera;
class Component;
class Transform;
}

class NavBrushComponent;

class NavIndicator : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<NavIndicator>& t);

    // Scene-set particle systems (a reference to the object or to its "ParticleSystem" component).
    eng::Ref<eng::Component> worldSpaceParticles;
    eng::Ref<eng::Component> panSpaceParticles;
    eng::Ref<eng::Transform> panSpaceRoot;
    float _worldOffsetDist = 0.1f;

    // The camera through which taps are seen (the heroine's input sets it to
    // its current camera); the main camera when unset.
    std::function<eng::Camera*()> cameraProvider;

    // Marks the brush, plays both systems and posts the marker's sound.
    void PlayForBrush(NavBrushComponent* brush);
    // Both systems drop their live particles; the marked brush stays.
    void Clear();
    void UpdateParticleSystemPositions();

    NavBrushComponent* brush() const { return _brush.get(); }

    void LateUpdate() override;

private:
    eng::Ref<NavBrushComponent> _brush;
};
