/*
 * A closed dropdown shows selectedItem; opening it hides that and shows optionContainer with one
 * row per option. The rows are clones of selectedItem, so its height is the unit for all row, list
 * and marker positions. _value is an index into options and drives both the label and the marker.
 * A row press goes through OnOptionPressed, which stores the value, raises the event and closes
 * the list. After options is changed, UpdateOptions must be called to bring the rows into line.
 */
#include "game/widgets/UIDropdown.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/World.h"
#include "game/ui/UICamera.h"
#include "game/ui/UILayout.h"
#include "game/ui/UIScrollView.h"
#include "game/ui/UIText.h"
#include "game/widgets/UIButton.h"

void UIDropdown::Reflect(eng::TypeBuilder<UIDropdown>& t) {
    t.Base<UIViewController>()
        .Field("selectedItem", &UIDropdown::selectedItem)
        .Field("optionContainer", &UIDropdown::optionContainer)
        .Field("optionScrollView", &UIDropdown::optionScrollView)
        .Field("optionList", &UIDropdown::optionList)
        .Field("optionSelectionMarker", &UIDropdown::optionSelectionMarker)
        .Field("_value", &UIDropdown::_value)
        .Field("options", &UIDropdown::options)
        .Field("onValueChanged", &UIDropdown::onValueChanged)
        .Message("OnControlPressed", &UIDropdown::OnControlPressed)
        .Message("OnSelectionCancelled", &UIDropdown::OnSelectionCancelled);
}

float UIDropdown::RowHeight() const { return selectedItem ? selectedItem->layoutHeight : 0.0f; }

void UIDropdown::InitContent(UILayout&) {
    UpdateOptionObjects();
    if (selectedItem) selectedItem->gameObject()->SetActive(true);
    if (optionContainer) optionContainer->gameObject()->SetActive(false);
}

// Rows are added, removed and resized just when their number differs from the options; texts and
// listeners are renewed on every call, so renamed options of the same count show up too.
void UIDropdown::UpdateOptionObjects() {
    UILayout* list = optionList.get();
    UILayout* item = selectedItem.get();
    if (!list || !item) return;
    const float h = RowHeight();
    const int count = static_cast<int>(options.size());
    if (list->childLayoutCount() != count) {
        // Rows go from the end, so those that stay keep their index and margin: going from 5 to 3
        // removes row 4, then row 3.
        while (list->childLayoutCount() > count) {
            if (UILayout* row = list->RemoveChild(list->childLayoutCount() - 1)) eng::Destroy(row->gameObject());
        }
        while (list->childLayoutCount() < count) {
            const int index = list->childLayoutCount();
            eng::GameObject* clone = eng::SceneFile::Instantiate(*item->gameObject());
            UILayout* row = clone ? clone->GetComponent<UILayout>() : nullptr;
            // Without this break a failed clone would leave the count unchanged and the loop would
            // never end.
            if (!row) break;
            // selectedItem is inactive while the list is open, so a copy made then must be
            // switched on explicitly.
            clone->SetActive(true);
            row->layoutHeightMode = UILayout::SizeMode::Fixed;
            row->layoutHeight = h;
            // The index is the child count before the row is added: the fourth row, index 3, at
            // height 40 starts at 120.
            row->layoutMarginTop = h * static_cast<float>(index);
            list->AddChild(row);
            row->FindChildren();
        }
        if (UIScrollView* scroll = optionScrollView.get()) {
            if (UILayout* viewport = scroll->viewport.get()) {
                viewport->layoutHeightMode = UILayout::SizeMode::Fixed;
                viewport->layoutHeight = h;
            }
            if (UILayout* content = scroll->content.get()) {
                content->layoutHeightMode = UILayout::SizeMode::Fixed;
                // Sized by the rows that exist, which can be fewer than the options if a clone
                // failed.
                content->layoutHeight = h * static_cast<float>(list->childLayoutCount());
                list->layoutHeightMode = UILayout::SizeMode::Fixed;
                list->layoutHeight = content->layoutHeight;
            }
        }
    }
    for (int i = 0; i < count && i < list->childLayoutCount(); ++i) {
        UILayout* row = list->GetChild(i);
        if (!row) continue;
        if (auto* text = row->gameObject()->GetComponentInChildren<UIText>(true)) text->SetText(options[i]);
        if (auto* button = row->gameObject()->GetComponentInChildren<UIButton>(true)) {
            // Old listeners go first: a row kept from an earlier call would otherwise report one
            // press several times, and a fresh clone may carry those of selectedItem's button.
            button->onPressedUIEvent.listeners.clear();
            button->onPressedUIEvent.RemoveAllListeners();
            button->onPressedUIEvent.AddListener([this, i](const std::optional<std::string>&) { OnOptionPressed(i); });
        }
    }
    ShowSelected();
}

void UIDropdown::ShowSelected() {
    if (UILayout* item = selectedItem.get())
        if (auto* text = item->gameObject()->GetComponentInChildren<UIText>(true))
            if (_value >= 0 && _value < static_cast<int>(options.size())) text->SetText(options[_value]);
    UpdateSelectionMarkerPosition();
}

void UIDropdown::UpdateSelectionMarkerPosition() {
    UILayout* marker = optionSelectionMarker.get();
    if (!marker) return;
    const float h = RowHeight();
    // The marker is centred in its row: with rows of 40, a marker of 10 and value 2, the margin is
    // 80 + 15 = 95.
    marker->layoutMarginTop = h * static_cast<float>(_value) + (h - marker->layoutHeight) * 0.5f;
    marker->Relayout();
}

// Swaps the two views, then fits the viewport to the screen. R is the root's height and L the
// height of all rows together.
void UIDropdown::ShowOptionsScrollView() {
    if (selectedItem) selectedItem->gameObject()->SetActive(false);
    if (optionContainer) optionContainer->gameObject()->SetActive(true);
    UIScrollView* scroll = optionScrollView.get();
    UILayout* viewport = scroll ? scroll->viewport.get() : nullptr;
    UILayout* item = selectedItem.get();
    if (!viewport || !item) return;
    const UICamera* root = item->rootLayout();
    const float R = root ? root->layoutHeight : 0.0f;
    const float h = RowHeight();
    const float L = h * static_cast<float>(optionList ? optionList->childLayoutCount() : 0);
    const UILayout* parent = viewport->parentLayout();
    const float parentTop = parent ? parent->top() : 0.0f;
    // Too long for the screen: the viewport takes the full height and the list scrolls. The margin
    // is relative to the parent, so taking off the parent's top puts it at the top of the root.
    if (L > R) {
        viewport->layoutHeight = R;
        viewport->layoutMarginTop = -parentTop;
    } else if (L > R - (h * 0.5f + item->centre().y)) {
        viewport->layoutHeight = L;
        viewport->layoutMarginTop = R - L - parentTop;
    } else {
        viewport->layoutHeight = L;
        viewport->layoutMarginTop = 0.0f;
    }
    viewport->Relayout();
}

void UIDropdown::OnControlPressed() { ShowOptionsScrollView(); }

// Restores the closed view without touching _value; OnOptionPressed uses it to close after a
// choice as well.
void UIDropdown::OnSelectionCancelled() {
    if (selectedItem) selectedItem->gameObject()->SetActive(true);
    if (optionContainer) optionContainer->gameObject()->SetActive(false);
}

void UIDropdown::OnOptionPressed(int option) {
    // Choosing the current option again just closes the list. Otherwise the value is stored before
    // the event, so a listener that reads the dropdown finds the new one; the event carries the
    // index as text, such as "2".
    if (option != _value) {
        SetValue(option);
        onValueChanged.Invoke(std::to_string(option));
    }
    OnSelectionCancelled();
}

// Raises no event, so code can set the value without setting off the listeners of onValueChanged.
void UIDropdown::SetValue(int value) {
    _value = value;
    ShowSelected();
}

void UIDropdown::UpdateOptions() {
    UpdateOptionObjects();
    // A container outside the shown tree cannot settle (its texts are not
    // awake); the root lays it out once it shows.
    if (UILayout* container = optionContainer.get(); container && container->gameObject()->activeInHierarchy()) {
        container->Relayout();
    }
}

ENG_REGISTER_TYPE(UIDropdown);
