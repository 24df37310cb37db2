/*
 * Shows a destination marker on a brush, with one effect in the world and another held just in
 * front of the camera. Playing it stores the brush, places both effects, starts them and posts a
 * sound. Each late update then places them again from the stored brush, so they follow it and the
 * camera. Effects are driven by type and target name through reflection.
 */
#include "game/nav/NavIndicator.h"

#include <cmath>

#include "engine/audio/AudioEvents.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "game/nav/NavBrushComponent.h"

using eng::Vector3;

namespace {

constexpr const char* kDestinationSound = "User/NavDestination";

// The particle system a field names: the referenced component when it is
// one, else the "ParticleSystem" on the referenced object.
eng::Component* ParticlesOf(const eng::Ref<eng::Component>& ref) {
    eng::Component* c = ref.get();
    if (!c) return nullptr;
    const eng::TypeInfo* wanted = eng::TypeRegistry::Find("ParticleSystem");
    // When the type is not registered, this test fails and the lookup by name on the object
    // decides.
    if (wanted && c->typeInfo() && c->typeInfo()->IsA(*wanted)) return c;
    return c->gameObject()->GetComponentByTypeName("ParticleSystem");
}

void Invoke(eng::Component* c, const char* target) {
    if (!c || !c->typeInfo()) return;
    if (const eng::TargetInfo* t = c->typeInfo()->FindTarget(target)) t->invoke(c);
}

} // namespace

void NavIndicator::Reflect(eng::TypeBuilder<NavIndicator>& t) {
    t.Base<eng::Behaviour>()
        .Field("worldSpaceParticles", &NavIndicator::worldSpaceParticles)
        .Field("panSpaceParticles", &NavIndicator::panSpaceParticles)
        .Field("panSpaceRoot", &NavIndicator::panSpaceRoot)
        .Field("_worldOffsetDist", &NavIndicator::_worldOffsetDist);
}

void NavIndicator::PlayForBrush(NavBrushComponent* brush) {
    // Stored first because the placement below reads it; placing comes before Play so the effects
    // start at the new brush.
    _brush = brush;
    UpdateParticleSystemPositions();
    Invoke(ParticlesOf(worldSpaceParticles), "Play");
    Invoke(ParticlesOf(panSpaceParticles), "Play");
    // One sound each time the marker is shown.
    if (eng::AudioEvents::HasAudioManager())
        eng::AudioEvents::Post(kDestinationSound, eng::AudioAction::Play, gameObject());
}

void NavIndicator::Clear() {
    Invoke(ParticlesOf(worldSpaceParticles), "Clear");
    Invoke(ParticlesOf(panSpaceParticles), "Clear");
}

void NavIndicator::UpdateParticleSystemPositions() {
    NavBrushComponent* brush = _brush.get();
    if (!brush) return;
    eng::Camera* cam = cameraProvider ? cameraProvider() : nullptr;
    if (!cam) cam = eng::Camera::main();
    if (!cam) return;
    const Vector3 p = brush->GetNavIndicatorPosition();
    eng::Transform* camT = cam->transform();
    if (eng::Component* world = ParticlesOf(worldSpaceParticles)) {
        const Vector3 n = eng::math::Normalized(brush->worldNormal());
        // The helper axis must not be parallel to the normal, or the cross product vanishes.
        // Normal (0,1,0) takes z and gives forward (-1,0,0); normal (0,0,1) takes x and gives
        // (0,-1,0).
        const Vector3 a = std::fabs(n.z) > 0.99f ? Vector3(1.0f, 0.0f, 0.0f) : Vector3(0.0f, 0.0f, 1.0f);
        const Vector3 forward = eng::math::Normalized(eng::math::Cross(a, n));
        const eng::Quaternion rotation = forward == Vector3(0.0f) ? eng::math::FromToRotation(eng::math::Up(), n)
                                                                  : eng::math::LookRotation(forward, n);
        world->transform()->SetPositionAndRotation(p - camT->forward() * _worldOffsetDist, rotation);
    }
    if (eng::Transform* root = panSpaceRoot.get()) {
        // Keeps the brush's x and y in camera space but replaces its depth: a near plane of 0.3
        // puts the root at 1.3.
        const Vector3 q = camT->InverseTransformPoint(p);
        root->SetPosition(camT->TransformPoint(Vector3(q.x, q.y, cam->nearClipPlane + 1.0f)));
    }
}

void NavIndicator::LateUpdate() {
    // Clear leaves the brush stored, so placement goes on until its handle reads null.
    if (_brush) UpdateParticleSystemPositions();
}

ENG_REGISTER_TYPE(NavIndicator);
