/*
 * Keeps a timed list of debug shapes and drops them as they age. The static Draw calls do nothing
 * unless a development build has a live singleton, which Awake sets; otherwise they make an item
 * and pass it to Add. On-screen items borrow a line renderer from a pool whose free entries are
 * the inactive objects, while the others get a Draw call from Expire on each pass. Update runs
 * Expire, which also deactivates the renderer of an expired on-screen item and so returns it to
 * the pool.
 */
#include "game/core/RenderDebug.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Reset.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

struct RenderDebugReset {
    static void Run() { RenderDebug::_singleton = nullptr; }
};

namespace {
const eng::ResetRegistration s_reset(100, [] { RenderDebugReset::Run(); });
} // namespace

// ---- items --------------------------------------------------------------------

RenderDebugItem::RenderDebugItem() : timestamp(eng::Time::time()) {}

float RenderDebugItem::age() const { return eng::Time::time() - timestamp; }

// Turns the camera's up vector about its forward axis, so the circle stands square to the view.
// Add calls this after it has assigned the renderer; without one there is nothing to update.
void RenderDebugSphere::UpdateLineRenderer() {
    eng::LineRenderer* line = lineRenderer.get();
    if (!line) return;
    // Without a main camera the circle faces an unrotated camera.
    eng::Vector3 up = eng::math::Up();
    eng::Vector3 forward = eng::math::Forward();
    if (eng::Camera* cam = eng::Camera::main()) {
        up = cam->transform()->up();
        forward = cam->transform()->forward();
    }
    line->SetPositionCount(kPointCount);
    line->SetWidth(kLineWidth, kLineWidth);
    line->SetColors(color, color);
    line->transform()->SetPosition(position);
    // The step is a twelfth short of a full turn's share, so point 11 lands on point 0.
    const float step = 360.0f / static_cast<float>(kPointCount - 1);
    for (int i = 0; i < kPointCount; ++i) {
        const eng::Quaternion turn = eng::math::AngleAxis(step * static_cast<float>(i), forward);
        line->SetPosition(i, position + radius * eng::math::Rotate(turn, up));
    }
}

// ---- RenderDebug ----------------------------------------------------------------

RenderDebug::RenderDebug() { _singleton = nullptr; }

RenderDebug::~RenderDebug() = default;

void RenderDebug::Reflect(eng::TypeBuilder<RenderDebug>& t) {
    t.Base<eng::Behaviour>().Field("lineMaterial", &RenderDebug::lineMaterial);
}

bool RenderDebug::isDrawing() { return _singleton.get() != nullptr && eng::Application::isDevelopmentBuild(); }

void RenderDebug::Awake() {
    if (eng::Application::isDevelopmentBuild()) _singleton = this;
}

void RenderDebug::OnDestroy() {
    // Another instance may have become the singleton since, so only the current holder clears it.
    if (_singleton.get() == this) _singleton = nullptr;
}

void RenderDebug::DrawLine(eng::Vector3 from, eng::Vector3 to, eng::Color color, float timeout) {
    // Tested here as well as in Add, so that no item is allocated while drawing is off.
    if (!isDrawing()) return;
    Add(std::make_shared<RenderDebugLine>(from, to, color), timeout);
}

void RenderDebug::DrawRay(eng::Vector3 origin, eng::Vector3 vector, eng::Color color, float timeout) {
    if (!isDrawing()) return;
    Add(std::make_shared<RenderDebugLine>(origin, origin + vector, color), timeout);
}

void RenderDebug::DrawSphere(eng::Vector3 position, eng::Color color, float radius, float timeout) {
    if (!isDrawing()) return;
    Add(std::make_shared<RenderDebugSphere>(position, radius, color), timeout);
}

void RenderDebug::DrawOnScreenSphere(eng::Vector3 position, eng::Color color, float radius, float timeout) {
    if (!isDrawing()) return;
    auto sphere = std::make_shared<RenderDebugSphere>(position, radius, color);
    // Set before Add, which reads it to decide whether the item needs a line renderer.
    sphere->onScreen = true;
    Add(std::move(sphere), timeout);
}

void RenderDebug::Add(std::shared_ptr<RenderDebugItem> item, float timeout) {
    if (!isDrawing() || !item) return;
    RenderDebug* self = _singleton.get();
    item->timeout = timeout;
    self->_items.push_back(item);
    if (!item->onScreen) return;
    eng::LineRenderer* line = self->TakeLineRenderer();
    item->lineRenderer = line;
    // Being active marks the renderer as taken; left inactive, it would be handed out again by the
    // next TakeLineRenderer call.
    line->gameObject()->SetActive(true);
    item->UpdateLineRenderer();
}

// Reuses the first inactive object that still exists and has a line renderer. Failing that, it
// creates one named by the list's size, starting with LineRenderer0, so the pool grows only when
// no entry is free.
eng::LineRenderer* RenderDebug::TakeLineRenderer() {
    for (const auto& ref : _lineRenderers) {
        eng::GameObject* go = ref.get();
        if (!go || go->activeSelf()) continue;
        if (auto* line = go->GetComponent<eng::LineRenderer>()) return line;
    }
    eng::GameObject* go = eng::GameObject::Create("LineRenderer" + std::to_string(_lineRenderers.size()));
    auto* line = go->AddComponent<eng::LineRenderer>();
    line->SetSharedMaterial(lineMaterial);
    go->transform()->SetParent(transform(), false);
    _lineRenderers.push_back(go);
    return line;
}

void RenderDebug::Update() {
    if (!eng::Application::isDevelopmentBuild()) return;
    Expire();
}

void RenderDebug::Expire() {
    // Both kinds age out once a frame; an off-screen item is drawn first
    // (nothing to draw into here), so one queued with -1 is drawn once.
    std::erase_if(_items, [](const std::shared_ptr<RenderDebugItem>& item) {
        if (!item->onScreen) item->Draw();
        // An item added at time 10 with a timeout of 2 stays while the clock reads 12 or less and
        // goes on the first pass after that.
        if (item->age() <= item->timeout) return false;
        if (item->onScreen)
            if (eng::LineRenderer* line = item->lineRenderer.get()) line->gameObject()->SetActive(false);
        return true;
    });
}

ENG_REGISTER_TYPE(RenderDebug);
