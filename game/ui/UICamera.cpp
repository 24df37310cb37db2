/*
 * Sizes the UI root from the screen and keeps what depends on it in step. CalculateSize does the
 * arithmetic: it picks an archetype, then derives the layout area, camera size and pixel scales.
 * Start and each detected size change run it through OnScreenSizeChanged, which then sets up the
 * view controllers, lays out the tree and informs the camera rig. Other code may ask for the width
 * before Awake, so sizing can also happen on demand.
 */
#include "game/ui/UICamera.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Screen.h"
#include "engine/render/Shader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/camera/CameraPanBounds.h"
#include "game/camera/CameraPanController.h"
#include "game/nav/NavManager.h"
#include "game/orientation/OrientationOverrideManager.h"
#include "game/scene/GameScene.h"
#include "game/ui/UILayoutContent.h"

namespace {

// The game camera's sizing reads the UI root's width through this hook.
const bool s_layoutWidthHook = [] {
    // Installed during static initialisation, before any scene needs it. A width of 0 means there
    // is no UI root.
    CameraAspectController::uiLayoutWidth() = [] {
        UICamera* root = UICamera::Find();
        if (!root) return 0.0f;
        // Without this, a caller that comes before the root's Awake would read a width not yet
        // computed.
        root->EnsureScreenArchetypeSelected();
        return root->layoutWidth;
    };
    return true;
}();

bool IsPortraitShape(float w, float h) { return h > w; }

} // namespace

void UICamera::Reflect(eng::TypeBuilder<UICamera>& t) { t.Base<UILayout>(); }

UICamera* UICamera::Find() {
    eng::GameObject* go = eng::GameObject::Find(kObjectName);
    return go ? go->GetComponent<UICamera>() : nullptr;
}

std::vector<UICamera::ScreenArchetype> UICamera::ArchetypeTable() {
    return {{640, 960, "Telvin", 640, 960},           {1080, 1920, "Telvin", 640, 960},
            {768, 1024, "Slatel", 840, 1280},         {1668, 2388, "Slatel Grand", 840, 1280},
            {1488, 2266, "Slatel Compact", 840, 1280}, {1920, 1080, "PC", 1920, 1080}};
}

void UICamera::Awake() {
    UILayout::Awake();
    // The root names itself as the root layout.
    _rootLayout = this;
    CalculateSize();
    FindChildren();
}

void UICamera::Start() {
    if (eng::Camera* main = eng::Camera::main()) _cameraPanController = main->gameObject()->GetComponent<CameraPanController>();
    // The rig on the main camera is preferred; any other in the scene is the fallback.
    if (!_cameraPanController) _cameraPanController = eng::FindObjectOfType<CameraPanController>();
    FindChildren();
    // InitContent must come before the next call, which reaches SetupLayout on the same
    // controllers.
    InitViewControllerContent(*this);
    OnScreenSizeChanged();
}

void UICamera::Update() {
    if (eng::Screen::width() != _lastScreenWidth || eng::Screen::height() != _lastScreenHeight) OnScreenSizeChanged();
    UpdateIsFinalised();
    Layout();
    // Without a rig, the margin written by the last UpdateLayout stays in force.
    if (CameraPanController* rig = _cameraPanController.get())
        WriteNavTouchArea(FrameNavTouchPixels(OrientationOverrideManager::IsLandscape(), IsTablet(), rig->zoom()));
}

void UICamera::CalculateSize() {
    CalculateSize({static_cast<float>(eng::Screen::width()), static_cast<float>(eng::Screen::height())});
}

void UICamera::CalculateSize(eng::Vector2 screenSize) {
    _archetypes = ArchetypeTable();
    const int w = eng::math::RoundHalfEvenToInt(screenSize.x), h = eng::math::RoundHalfEvenToInt(screenSize.y);
    // Update compares the screen with these, so sizing for some other size lasts only until the
    // next Update.
    _lastScreenWidth = w;
    _lastScreenHeight = h;
    // A screen with no size yet is sized as a square until it has one.
    const float fw = w > 0 ? static_cast<float>(w) : 1.0f, fh = h > 0 ? static_cast<float>(h) : 1.0f;
    const float aspect = fw / fh;
    const bool portrait = IsPortraitShape(fw, fh);
    const ScreenArchetype* chosen = nullptr;
    for (const ScreenArchetype& a : _archetypes) {
        // Only rows of the screen's own orientation compete, and a square counts as landscape. On
        // equal distance the earlier row wins.
        if (IsPortraitShape(static_cast<float>(a.width), static_cast<float>(a.height)) != portrait) continue;
        if (!chosen || std::fabs(a.aspectRatio() - aspect) < std::fabs(chosen->aspectRatio() - aspect)) chosen = &a;
    }
    // The table has rows of both orientations, so one is always chosen. Removing its single
    // landscape row would leave this null on wide screens.
    _archetype = *chosen;
    float width, height;
    // Portrait keeps the target width and landscape the target height; the other side follows the
    // screen's aspect. A 1080 x 1920 screen gets 640 x about 1138.
    if (portrait) {
        width = static_cast<float>(chosen->targetWidth);
        height = width / aspect;
    } else {
        height = static_cast<float>(chosen->targetHeight);
        width = aspect * height;
    }
    // For 1080 x 1920 against a 640 x 960 target, the larger ratio is about 2.0005, giving scale
    // 2.
    _scale = std::max(1, static_cast<int>(std::floor(std::max((fw + 0.5f) / static_cast<float>(chosen->targetWidth),
                                                               (fh + 0.5f) / static_cast<float>(chosen->targetHeight)))));
    // A 2560 x 1080 screen has aspect 2.37, so its layout width is held to 2520 instead of 2560.
    layoutWidth = aspect > kMaxAspect ? height * kMaxAspect : width;
    layoutHeight = height;
    if (eng::Camera* camera = GetCamera()) camera->orthographicSize = height * 0.5f;
    // Uses the width before that limit, which keeps the pixel ratio equal on both axes.
    _uiToPixelsScale = {fw / width, fh / height};
    _worldToUIOffset = -transform()->position();
    const float k = fw / fh;
    // One axis is adjusted and the rest stay 1: 1080 x 1920 gives y = 0.75, and 1920 x 1080 gives
    // x of about 0.42.
    eng::Shader::SetGlobalVector("_screenAspectCompensation",
                                 k > 1.0f ? eng::Vector4(0.75f / k, 1.0f, 1.0f, 1.0f) : eng::Vector4(1.0f, k / 0.75f, 1.0f, 1.0f));
}

void UICamera::EnsureScreenArchetypeSelected() {
    if (!_archetype) CalculateSize();
}

void UICamera::OnScreenSizeChanged() {
    CalculateSize();
    UpdateLayout();
    if (CameraPanController* rig = _cameraPanController.get()) rig->OnScreenSizeChanged();
}

void UICamera::UpdateLayout() {
    WriteNavTouchArea(LayoutNavTouchPixels(OrientationOverrideManager::IsLandscape(), IsTablet()));
    // Controllers set up their layouts before Relayout, so their changes are part of that pass.
    UpdateViewControllerLayout(*this);
    Relayout();
}

// Visits a parent before its children, through the whole tree.
void UICamera::InitViewControllerContent(UILayout& layout) {
    if (auto* controller = layout.gameObject()->GetComponent<UIViewController>()) controller->InitContent(layout);
    for (const auto& child : layout.childLayouts())
        if (UILayout* c = child.get()) InitViewControllerContent(*c);
}

void UICamera::UpdateViewControllerLayout(UILayout& layout) {
    if (auto* controller = layout.gameObject()->GetComponent<UIViewController>()) controller->SetupLayout(layout);
    for (const auto& child : layout.childLayouts())
        if (UILayout* c = child.get()) UpdateViewControllerLayout(*c);
}

eng::Camera* UICamera::GetCamera() {
    // The camera is looked up on first use and cached; while none is found, each call searches
    // again.
    if (!_uiCamera) {
        _uiCamera = gameObject()->GetComponent<eng::Camera>();
        if (eng::Transform* landscape = transform()->Find("LandscapeCamera"))
            if (auto* other = landscape->gameObject()->GetComponent<eng::Camera>()) other->SetEnabled(false);
        if (_uiCamera) _uiCamera->SetEnabled(true);
    }
    return _uiCamera.get();
}

eng::Vector2 UICamera::ScreenToDPPoint(eng::Vector3 screenPos) {
    eng::Camera* camera = GetCamera();
    // With no camera the screen coordinates come back unconverted.
    if (!camera) return {screenPos.x, screenPos.y};
    const eng::Vector3 p = camera->ScreenToWorldPoint(screenPos);
    return {p.x, p.y};
}

eng::Vector2 UICamera::LayoutToScreenSpace(eng::Vector2 v) const {
    return {v.x * _uiToPixelsScale.x, v.y * _uiToPixelsScale.y};
}

eng::Vector3 UICamera::ClampWorldSpacePointToScreenPixels(eng::Vector3 p) const {
    const eng::Vector2 s = _uiToPixelsScale;
    const eng::Vector3 o = _worldToUIOffset;
    if (s.x <= 0.0f || s.y <= 0.0f) return p;
    // Moves the point to the nearest whole pixel and back. At scale 1.6875 and no offset, 10
    // becomes 16.875, rounds to 17 and returns as about 10.07.
    const float nx = eng::math::RoundHalfEven((p.x + o.x) * s.x), ny = eng::math::RoundHalfEven((p.y + o.y) * s.y);
    return {nx / s.x - o.x, ny / s.y - o.y, p.z};
}

int UICamera::Width() { return eng::Screen::width(); }
int UICamera::Height() { return eng::Screen::height(); }

bool UICamera::IsTablet() {
    const float dpi = eng::Screen::dpi();
    // Uses the current width, so rotation matters: at 420 dpi, 1080 pixels are 2.6 inches but 1920
    // are 4.6.
    return dpi > 0.0f && static_cast<float>(eng::Screen::width()) / dpi > 3.0f;
}

float UICamera::LayoutNavTouchPixels(bool landscape, bool wide) { return landscape ? 0.0f : (wide ? 4.0f : 16.0f); }

float UICamera::FrameNavTouchPixels(bool landscape, bool wide, float zoom) {
    // Zoom 1.5 itself already removes the margin.
    if (landscape || zoom >= 1.5f) return 0.0f;
    return wide ? 16.0f : 32.0f;
}

void UICamera::WriteNavTouchArea(float pixels) {
    // Converted to world length, since the margin is chosen in screen pixels.
    if (NavManager* nav = GameScene::navManager()) nav->extraNavTouchArea = GameScene::ScreenToWorldLength(pixels);
}

ENG_REGISTER_TYPE(UICamera);
