#pragma once
// Draws the developer panel of its object with Dear ImGui over the game,
// after the cameras of every frame (in a window and in headless frames), and
// hands it the pointer: the first touch, else the mouse. The panel's rows
// react when tapped; their handlers run after the frame's drawing.
#include <optional>
#include <string>
#include <unordered_map>

#include <functional>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }
struct ImGuiContext;
class DeveloperPanel;
struct DevPanelContainer;
struct DevPanelRow;

class DevPanelOverlay : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<DevPanelOverlay>& t);

    // Builds (and, with a running render back end, draws) one frame of the panel.
    void DrawFrame();
    // Where a row was drawn in the last frame (screen pixels, origin bottom left); none when it was not.
    std::optional<eng::Rect> RowRect(const DevPanelRow* row) const;

    void Awake() override;
    void OnDestroy() override;

private:
    void FeedPointer();
    void DrawPanel(DeveloperPanel& panel);
    void DrawRows(const DevPanelContainer& container, std::vector<std::function<void()>>& clicks);

    ImGuiContext* _context = nullptr;
    bool _rendererReady = false;
    int _hook = 0;
    std::string _drawnTab;
    std::unordered_map<const DevPanelRow*, eng::Rect> _rowRects;
};
