#pragma once
// The root of the UI layout tree and the owner of the orthographic camera
// that draws the UI after the game's cameras. It picks a screen archetype
// for the device, sizes the UI area and the integer UI scale from it,
// re-lays out the tree when the screen size changes (before the camera rig
// hears of it), keeps the tree laid out every frame and tells the
// navigation manager how far to widen brushes for tap picking. Found by the
// object name "UICamera".
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "game/ui/UILayout.h"

namespace eng { template <class T> class TypeBuilder; }

class CameraPanController;

class UICamera : public UILayout {
public:
    struct ScreenArchetype {
        int width = 0;
        int height = 0;
        std::string name;
        int targetWidth = 0;
        int targetHeight = 0;
        float aspectRatio() const { return height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f; }
    };

    // The widest UI area, width over height; beyond it the area stays centred.
    static constexpr float kMaxAspect = 2.3333333f;
    // The object other components find the root by.
    static constexpr const char* kObjectName = "UICamera";

    static void Reflect(eng::TypeBuilder<UICamera>& t);
    // The UI root of the loaded scenes (the object "UICamera"), or none.
    static UICamera* Find();
    static std::vector<ScreenArchetype> ArchetypeTable();

    void Awake() override;
    void Start() override;
    void Update() override;

    void CalculateSize();
    void CalculateSize(eng::Vector2 screenSize);
    void EnsureScreenArchetypeSelected();
    void OnScreenSizeChanged();
    void UpdateLayout();
    void InitViewControllerContent(UILayout& layout);
    void UpdateViewControllerLayout(UILayout& layout);
    eng::Camera* GetCamera();
    eng::Vector2 ScreenToDPPoint(eng::Vector3 screenPos);
    eng::Vector2 LayoutToScreenSpace(eng::Vector2 v) const;
    eng::Vector3 ClampWorldSpacePointToScreenPixels(eng::Vector3 p) const;

    const std::optional<ScreenArchetype>& archetype() const { return _archetype; }
    int scale() const { return _scale; }
    eng::Vector2 uiToPixelsScale() const { return _uiToPixelsScale; }
    static int Width();
    static int Height();
    // Wider than 3 inches; a screen that reports no density is not.
    static bool IsTablet();

    // The navigation margin in screen pixels: at a full relayout, and every
    // frame while a camera rig is there (by its zoom).
    static float LayoutNavTouchPixels(bool landscape, bool wide);
    static float FrameNavTouchPixels(bool landscape, bool wide, float zoom);

private:
    void WriteNavTouchArea(float pixels);

    std::optional<ScreenArchetype> _archetype;
    std::vector<ScreenArchetype> _archetypes;
    int _lastScreenWidth = 0, _lastScreenHeight = 0;
    int _scale = 1;
    eng::Ref<CameraPanController> _cameraPanController;
    eng::Vector2 _uiToPixelsScale{1.0f, 1.0f};
    eng::Vector3 _worldToUIOffset{0.0f};
    eng::Ref<eng::Camera> _uiCamera;
};
