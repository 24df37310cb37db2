/*
 * Applies a tester's changes to a row: the setters store the new state before calling the handler,
 * so a handler sees the row updated.
 */
#include "game/devtools/DevPanelRow.h"

#include <algorithm>
#include <cstdio>

std::string DevPanelRow::valueDisplay() const {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

void DevPanelRow::Click() const {
    if (onClick) onClick();
}

void DevPanelRow::SetValue(float v) {
    // std::clamp needs ordered bounds: with minimum 5 and maximum 2, the upper bound becomes 5.
    value = std::clamp(v, minValue, std::max(minValue, maxValue));
    if (onValueChanged) onValueChanged(value);
}

void DevPanelRow::SetOn(bool v) {
    on = v;
    if (onToggled) onToggled(on);
}

void DevPanelRow::Select(int index) {
    // A bad index keeps the old selection and calls no handler.
    if (index < 0 || index >= int(options.size())) return;
    selected = index;
    if (onSelected) onSelected(selected);
}

DevPanelRow* DevPanelContainer::Find(const std::string& label) const {
    for (const auto& row : rows)
        if (row->label == label) return row.get();
    return nullptr;
}
