#include "game/pieces/ScreenSpaceDragger.h"

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/character/CharacterLocomotion.h"
#include "game/nav/NavBrushComponent.h"
#include "game/pieces/Draggable.h"
#include "game/pieces/DraggerCavity.h"

namespace {
// How far nearer the camera than its resting depth the piece rides while held.
constexpr float kLift = 10.0f;
// Squared reach, across the view, of a cavity from the release point.
constexpr float kCavityReachSq = 2.0f;
} // namespace

void ScreenSpaceDragger::Reflect(eng::TypeBuilder<ScreenSpaceDragger>& t) {
    t.Base<Dragger>()
        .Field("startPosition", &ScreenSpaceDragger::startPosition)
        .Field("dragPosition", &ScreenSpaceDragger::dragPosition)
        .Field("targetPosition", &ScreenSpaceDragger::targetPosition)
        .Field("offset", &ScreenSpaceDragger::offset)
        .Field("depth", &ScreenSpaceDragger::depth)
        .Field("allCavitys", &ScreenSpaceDragger::allCavitys)
        .Field("childNavs", &ScreenSpaceDragger::childNavs)
        .Field("shadow", &ScreenSpaceDragger::shadow)
        .Field("currentCavity", &ScreenSpaceDragger::currentCavity);
}

void ScreenSpaceDragger::Start() {
    eng::Vector3 position = transform()->position();
    if (eng::Camera* cam = eng::Camera::main()) {
        eng::Transform* view = cam->transform();
        depth = glm::dot(position - view->position(), view->forward());
    }
    targetPosition = position;
    allCavitys.clear();
    for (DraggerCavity* cavity : eng::FindObjectsOfType<DraggerCavity>()) allCavitys.emplace_back(cavity);
    childNavs.clear();
    for (NavBrushComponent* brush : gameObject()->GetComponentsInChildren<NavBrushComponent>())
        childNavs.emplace_back(brush);
    auto players = eng::FindObjectsOfType<CharacterLocomotion>();
    _player = players.empty() ? nullptr : players.front();
}

void ScreenSpaceDragger::Update() {
    _dragAllowed = !IsCharacterOnDragger();
    transform()->SetPosition(targetPosition);
}

bool ScreenSpaceDragger::IsCharacterOnDragger() const {
    const CharacterLocomotion* player = _player.get();
    if (!player) return false;
    const NavBrushComponent* last = player->lastValidBrush();
    const NavBrushComponent* next = player->targetBrush();
    for (const auto& brush : childNavs) {
        const NavBrushComponent* b = brush.get();
        if (b && (b == last || b == next)) return true;
    }
    return false;
}

void ScreenSpaceDragger::StartDrag(eng::Vector3 position) {
    if (!_dragAllowed) return;
    Dragger::StartDrag(position);
    startPosition = transform()->position();
    if (eng::Camera* cam = eng::Camera::main()) {
        eng::Vector3 screen = cam->WorldToScreenPoint(startPosition);
        offset = eng::Vector3(screen.x, screen.y, 0.0f) - position;
    }
    dragPosition = targetPosition = startPosition;
    ShowShadow(true);
    if (DraggerCavity* cavity = currentCavity.get()) cavity->spaceUsed = false;
    currentCavity = nullptr;
}

void ScreenSpaceDragger::Drag(eng::Vector3 position, eng::Vector3) {
    if (!_dragAllowed) return;
    // A touch refused at its start (the heroine was on the piece) becomes a
    // drag here: open the move and free the cavity now, as a start would.
    if (!_dragging) StartDrag(position);
    _snapping = false;
    _dragging = true;
    eng::Camera* cam = eng::Camera::main();
    if (!cam) return;
    eng::Vector3 atCamera = cam->ScreenToWorldPoint({position.x, position.y, 0.0f});
    targetPosition = atCamera + cam->transform()->forward() * (depth - kLift);
}

void ScreenSpaceDragger::Snap() {
    _snapping = true;
    _dragging = false;
    if (Draggable* d = targetDraggable()) d->Snap();
    // The piece must not move under the heroine, but the release still ends:
    // a move left open would keep the navigation from ever rescanning.
    eng::Camera* cam = eng::Camera::main();
    if (_dragAllowed && cam) {
        eng::Vector3 f = cam->transform()->forward();
        auto across = [&](eng::Vector3 v) { return v - f * glm::dot(f, v); };
        eng::Vector3 released = across(targetPosition);
        for (const auto& ref : allCavitys) {
            DraggerCavity* cavity = ref.get();
            if (!cavity || cavity->spaceUsed) continue;
            eng::Vector3 gap = across(cavity->transform()->position()) - released;
            if (glm::dot(gap, gap) >= kCavityReachSq) continue;
            // On the cavity's line of sight at the resting depth: only the
            // camera's part along the view goes in, its part across is the cavity's.
            eng::Vector3 camPos = cam->transform()->position();
            targetPosition = across(cavity->transform()->position()) + f * (glm::dot(f, camPos) + depth);
            currentCavity = cavity;
            cavity->spaceUsed = true;
            ShowShadow(false);
            break;
        }
    }
    EndSnapping();
}

void ScreenSpaceDragger::ShowShadow(bool shown) {
    if (eng::GameObject* s = shadow.get()) s->SetActive(shown);
}

ENG_REGISTER_TYPE(ScreenSpaceDragger);
