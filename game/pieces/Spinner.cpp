#include "game/pieces/Spinner.h"

#include <algorithm>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

void Spinner::Reflect(eng::TypeBuilder<Spinner>& t) {
    t.Base<GameTouchable>()
        .Field("renderers", &Spinner::renderers)
        .Field("mat", &Spinner::mat)
        .Field("speed", &Spinner::speed)
        .Field("interp", &Spinner::interp)
        .Field("minSpeed", &Spinner::minSpeed)
        .Field("maxSpeed", &Spinner::maxSpeed)
        .Field("decay", &Spinner::decay)
        .Field("impulse", &Spinner::impulse)
        .Field("target", &Spinner::target)
        .Field("colorA", &Spinner::colorA)
        .Field("colorB", &Spinner::colorB);
}

void NSidedRotator::Reflect(eng::TypeBuilder<NSidedRotator>& t) { t.Base<eng::Behaviour>(); }

void Spinner::OnTouchBegan(GameTouch& touch) {
    GameTouchable::OnTouchBegan(touch);
    speed += impulse;
}

void Spinner::Start() {
    if (!mat) return;
    // Each spinner shows its own speed: one copy, shared by its renderers only.
    mat = std::make_shared<eng::Material>(*mat);
    for (const auto& r : renderers)
        if (eng::MeshRenderer* renderer = r.get()) renderer->SetSharedMaterial(mat);
}

void Spinner::Update() {
    float step = decay * eng::Time::deltaTime();
    if (std::abs(minSpeed - speed) <= step) speed = minSpeed;
    else speed += speed < minSpeed ? step : -step;
    speed = std::clamp(speed, 0.0f, std::max(maxSpeed, 0.0f));

    // Turning about the local vertical on the left keeps the x and z angles.
    if (eng::Transform* t = target.get())
        t->SetLocalRotation(eng::math::AngleAxis(speed, eng::math::Up()) * t->localRotation());

    // A spinner with no top speed shows colorA rather than dividing by zero.
    interp = maxSpeed > 0.0f ? speed / maxSpeed : 0.0f;
    if (mat) {
        float k = std::clamp(interp, 0.0f, 1.0f);
        eng::Color a = colorA, b = colorB;
        mat->SetColor({a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k, a.a + (b.a - a.a) * k});
    }
}

ENG_REGISTER_TYPE(Spinner);
ENG_REGISTER_TYPE(NSidedRotator);
