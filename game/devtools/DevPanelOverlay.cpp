/*
 * Runs an ImGui context of its own over the game: Awake builds it and hooks DrawFrame into the
 * PostRender phase, and OnDestroy undoes both. A frame feeds the pointer, lays out the panel and
 * passes the draw data to the render back end if that is running; without one, layout and clicks
 * still work. DrawPanel and DrawRows don't call row handlers while laying out but queue them in a
 * list that runs once the windows are ended.
 */
#include "game/devtools/DevPanelOverlay.h"

#include <algorithm>
#include <cfloat>
#include <functional>
#include <vector>

#include <imgui.h>
#include <imgui_impl_opengl3.h>

#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/render/gl/RenderBackend.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/devtools/DeveloperPanel.h"

void DevPanelOverlay::Reflect(eng::TypeBuilder<DevPanelOverlay>& t) { t.Base<eng::Behaviour>(); }

namespace {
// The panel reads at about this many screen pixels per unit of ImGui's own sizes.
float UiScale() { return std::max(1.0f, std::min(eng::Screen::width(), eng::Screen::height()) / 400.0f); }
} // namespace

void DevPanelOverlay::Awake() {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    _context = ImGui::CreateContext();
    // CreateContext leaves an already current context in place, so the new one is selected by hand
    // for the set-up and the earlier one is put back at the end.
    ImGui::SetCurrentContext(_context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    ImFontConfig font;
    // On a 1080 x 1920 screen the scale is 1080 / 400 = 2.7 and the font 35.1 pixels; below 400
    // pixels it stays at 13. The size is fixed here and does not follow a later resize.
    font.SizePixels = 13.0f * UiScale();
    io.Fonts->AddFontDefault(&font);
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    // The pixels are not used: asking for them builds the font atlas, which NewFrame needs even in
    // a run where no renderer is initialised.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    ImGui::StyleColorsDark();
    ImGui::GetStyle().ScaleAllSizes(UiScale());
    ImGui::SetCurrentContext(previous ? previous : _context);
    _hook = eng::World::Get().AddHook(eng::FramePhase::PostRender, [this] { DrawFrame(); });
}

void DevPanelOverlay::OnDestroy() {
    // The hook goes first, so that no frame is drawn with the context destroyed below.
    if (_hook) eng::World::Get().RemoveHook(_hook);
    _hook = 0;
    if (!_context) return;
    ImGui::SetCurrentContext(_context);
    // The renderer's GL objects go with a running context; without one they went with it.
    if (_rendererReady && eng::RenderBackend::running()) ImGui_ImplOpenGL3_Shutdown();
    else if (_rendererReady) {
        // DestroyContext expects the renderer to be detached. With no GL context to shut it down
        // in, clearing these fields detaches it.
        ImGui::GetIO().BackendRendererUserData = nullptr;
        ImGui::GetIO().BackendRendererName = nullptr;
    }
    ImGui::DestroyContext(_context);
    _context = nullptr;
}

void DevPanelOverlay::FeedPointer() {
    ImGuiIO& io = ImGui::GetIO();
    // Input positions count up from the bottom and ImGui's count down from the top: on an
    // 800-pixel screen, a touch at y 700 becomes 100.
    const float height = float(eng::Screen::height());
    if (eng::Input::touchCount() > 0) {
        const eng::Touch touch = eng::Input::GetTouch(0);
        io.MousePos = ImVec2(touch.position.x, height - touch.position.y);
        // On the frame a finger lifts, the position is still fed but the button is up, so ImGui
        // sees the release where the touch ended.
        io.MouseDown[0] = touch.phase != eng::TouchPhase::Ended && touch.phase != eng::TouchPhase::Canceled;
    } else if (eng::Input::mousePresent()) {
        const eng::Vector3 mouse = eng::Input::mousePosition();
        io.MousePos = ImVec2(mouse.x, height - mouse.y);
        io.MouseDown[0] = eng::Input::GetMouseButton(0);
    } else {
        // ImGui reads this position as no pointer at all, so nothing stays hovered.
        io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
        io.MouseDown[0] = false;
    }
}

void DevPanelOverlay::DrawFrame() {
    DeveloperPanel* panel = gameObject()->GetComponent<DeveloperPanel>();
    if (!panel || !_context) return;
    ImGui::SetCurrentContext(_context);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(float(std::max(eng::Screen::width(), 1)), float(std::max(eng::Screen::height(), 1)));
    // ImGui requires a time step above zero. Unscaled time keeps the panel responsive when the
    // game's time scale is zero.
    io.DeltaTime = std::max(eng::Time::unscaledDeltaTime(), 1e-4f);
    FeedPointer();
    // Tried here and not in Awake because the back end may start later; a failed attempt is
    // repeated on the next frame.
    if (!_rendererReady && eng::RenderBackend::running()) _rendererReady = ImGui_ImplOpenGL3_Init("#version 330 core");
    if (_rendererReady) ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    DrawPanel(*panel);
    ImGui::Render();
    if (_rendererReady && eng::RenderBackend::running())
        eng::RenderBackend::DrawOverlay([] { ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData()); });
}

std::optional<eng::Rect> DevPanelOverlay::RowRect(const DevPanelRow* row) const {
    auto it = _rowRects.find(row);
    if (it == _rowRects.end()) return std::nullopt;
    return it->second;
}

void DevPanelOverlay::DrawRows(const DevPanelContainer& container, std::vector<std::function<void()>>& clicks) {
    const float height = ImGui::GetIO().DisplaySize.y;
    int id = 0;
    for (const auto& row : container.rows) {
        // ImGui derives a widget's identity from its label. The index keeps two rows with the same
        // label apart.
        ImGui::PushID(id++);
        switch (row->kind) {
        case DevPanelRow::Kind::Text: ImGui::TextUnformatted(row->label.c_str()); break;
        case DevPanelRow::Kind::Button:
            // The queue holds a copy of the handler, so the function survives if running it clears
            // the row that owned it. The width of -FLT_MIN stretches the button to the right edge.
            if (ImGui::Button(row->label.c_str(), ImVec2(-FLT_MIN, 0)) && row->onClick) clicks.push_back(row->onClick);
            break;
        case DevPanelRow::Kind::Slider: {
            // ImGui edits a copy. The row itself changes later through SetValue, which clamps a
            // typed value that lies outside the range and calls the handler.
            float value = row->value;
            if (ImGui::SliderFloat(row->label.c_str(), &value, row->minValue, row->maxValue, "%.1f")) {
                DevPanelRow* r = row.get();
                clicks.push_back([r, value] { r->SetValue(value); });
            }
            break;
        }
        case DevPanelRow::Kind::Toggle: {
            bool on = row->on;
            if (ImGui::Checkbox(row->label.c_str(), &on)) {
                DevPanelRow* r = row.get();
                clicks.push_back([r, on] { r->SetOn(on); });
            }
            break;
        }
        case DevPanelRow::Kind::DropDown: {
            // Requires selected to be a valid index whenever there are options; AddDropDown and
            // Select keep it so.
            const char* shown = row->options.empty() ? "" : row->options[std::size_t(row->selected)].c_str();
            if (ImGui::BeginCombo(row->label.c_str(), shown)) {
                for (int i = 0; i < int(row->options.size()); ++i)
                    if (ImGui::Selectable(row->options[std::size_t(i)].c_str(), i == row->selected)) {
                        DevPanelRow* r = row.get();
                        clicks.push_back([r, i] { r->Select(i); });
                    }
                ImGui::EndCombo();
            }
            break;
        }
        }
        const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
        // Flipped back to a bottom-left origin: with a display height of 800, a row drawn from y
        // 100 to 130 gets y 670 and height 30.
        _rowRects[row.get()] = eng::Rect{min.x, height - max.y, max.x - min.x, max.y - min.y};
        ImGui::PopID();
    }
}

void DevPanelOverlay::DrawPanel(DeveloperPanel& panel) {
    std::vector<std::function<void()>> clicks;
    // Rows of hidden tabs must not keep an old rectangle, and a pointer to a deleted row must not
    // linger as a key.
    _rowRects.clear();
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    const ImGuiWindowFlags fixed = ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse |
                                   ImGuiWindowFlags_NoSavedSettings;
    if (panel.triggerButtonEnabled() && !panel.panelVisible()) {
        const float size = float(DeveloperPanel::settings ? DeveloperPanel::settings->triggerButtonSize : 10);
        const auto corner = DeveloperPanel::settings ? DeveloperPanel::settings->triggerZonePosition
                                                     : DevPanelPinAlignment::BottomLeft;
        const bool right = corner == DevPanelPinAlignment::TopRight || corner == DevPanelPinAlignment::BottomRight;
        const bool bottom = corner == DevPanelPinAlignment::BottomLeft || corner == DevPanelPinAlignment::BottomRight;
        // With a size of 100 on a 1080 x 1920 display, BottomRight puts the trigger at (980,
        // 1820).
        ImGui::SetNextWindowPos(ImVec2(right ? display.x - size : 0, bottom ? display.y - size : 0));
        ImGui::SetNextWindowSize(ImVec2(size, size));
        // The default padding would shift the button inside its window, and the default minimum
        // window size would enlarge a small trigger such as 10 pixels.
        ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
        ImGui::PushStyleVar(ImGuiStyleVar_WindowMinSize, ImVec2(1, 1));
        ImGui::Begin("##DeveloperPanelTrigger", nullptr, fixed | ImGuiWindowFlags_NoDecoration);
        // Toggling at once would make the panel visible for the test below, and the trigger and
        // the panel would both be drawn in this frame.
        if (ImGui::InvisibleButton("trigger", ImVec2(size, size))) clicks.push_back([&panel] { panel.Toggle(); });
        ImGui::End();
        ImGui::PopStyleVar(2);
    }
    if (panel.panelVisible()) {
        ImGui::SetNextWindowPos(ImVec2(panel.contentOffsetX(), 0));
        // Half the display, but at least 360 scaled units as far as the display allows: at 1080 x
        // 1920 half is 540 and 360 x 2.7 is 972, so the width is 972.
        ImGui::SetNextWindowSize(ImVec2(std::max(display.x * 0.5f, std::min(display.x, 360.0f * UiScale())), display.y));
        ImGui::Begin("Developer Panel", nullptr, fixed);
        if (ImGui::BeginTabBar("tabs", ImGuiTabBarFlags_FittingPolicyResizeDown)) {
            // The two names differ when code has changed the active tab since the last drawing.
            // That tab is then forced on ImGui; otherwise a difference found in the loop is the
            // tester's own choice and goes to the panel.
            const bool select = panel.activeTab() != _drawnTab;
            for (const std::string& key : panel.TabKeys()) {
                const ImGuiTabItemFlags flags = select && key == panel.activeTab() ? ImGuiTabItemFlags_SetSelected : 0;
                if (!ImGui::BeginTabItem(key.c_str(), nullptr, flags)) continue;
                if (!select && key != _drawnTab) panel.SetActiveTab(key);
                // ImGui may still show the old tab on the frame a selection is requested.
                // Recording what was really drawn keeps the request alive until the new tab
                // appears.
                _drawnTab = key;
                if (key == "SystemInformation") {
                    for (const auto& e : panel.systemInformation())
                        ImGui::Text("%s / %s: %s", e.category.c_str(), e.name.c_str(), e.value.c_str());
                } else if (key == "Options") {
                    for (const auto& option : panel.options())
                        if (ImGui::Button(option.name.c_str(), ImVec2(-FLT_MIN, 0))) clicks.push_back(option.action);
                } else if (key == "Console") {
                    for (const auto& e : panel.console().Entries())
                        ImGui::TextWrapped("[%s] %s%s", e.type.c_str(), e.message.c_str(),
                                           e.count > 1 ? (" x" + std::to_string(e.count)).c_str() : "");
                } else if (key == "Profiler") {
                    ImGui::Text("Frame: %.2f ms (%.0f fps)", 1000.0f * ImGui::GetIO().DeltaTime, ImGui::GetIO().Framerate);
                } else if (key == "Cheats") {
                    // Container returns null for tabs without rows; the three tabs dereferenced
                    // here have one.
                    DrawRows(*panel.Container(DeveloperPanel::Tab::Cheats), clicks);
                } else if (key == "Scenes") {
                    DrawRows(*panel.Container(DeveloperPanel::Tab::Scenes), clicks);
                } else if (key == "Languages") {
                    DrawRows(*panel.Container(DeveloperPanel::Tab::Languages), clicks);
                } else {
                    for (const auto& extra : panel.extraTabs())
                        if (extra.name == key) DrawRows(extra.container, clicks);
                }
                ImGui::EndTabItem();
            }
            ImGui::EndTabBar();
        }
        ImGui::End();
    }
    // Runs after the loops over rows and options, since a handler may clear or rebuild the very
    // container being drawn.
    for (const auto& click : clicks) click();
}

ENG_REGISTER_TYPE(DevPanelOverlay);
