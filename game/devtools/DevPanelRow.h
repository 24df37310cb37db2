#pragma once
// One row of a developer-panel tab, as the cheat-control factories make it:
// a button, a text, a slider, a toggle or a drop-down. The panel's drawing
// shows it and calls its handlers when the tester uses it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct DevPanelRow {
    enum class Kind { Button, Text, Slider, Toggle, DropDown };

    Kind kind = Kind::Text;
    std::string label;
    // Slider.
    float value = 0, minValue = 0, maxValue = 1;
    // Toggle.
    bool on = false;
    // Drop-down.
    std::vector<std::string> options;
    int selected = 0;

    std::function<void()> onClick;
    std::function<void(float)> onValueChanged;
    std::function<void(bool)> onToggled;
    std::function<void(int)> onSelected;

    // What a slider row shows beside it: the value with one decimal ("0.4" for 0.42).
    std::string valueDisplay() const;

    // Used by the drawing (and tests): the row as the tester changes it.
    void Click() const;
    void SetValue(float v);
    void SetOn(bool v);
    void Select(int index);
};

// A rectangle that holds rows, in order.
struct DevPanelContainer {
    std::vector<std::unique_ptr<DevPanelRow>> rows;
    DevPanelRow* Find(const std::string& label) const;
};
