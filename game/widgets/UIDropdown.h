#pragma once
// A drop-down: a closed control showing the current option, and a list of
// option rows (clones of the control) in a scroll view that opens over it.
// Picking a row closes the list and, when the choice changed, raises
// onValueChanged with the new index.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/ui/UIEvent.h"
#include "game/ui/UILayoutContent.h"

namespace eng { template <class T> class TypeBuilder; }

class UILayout;
class UIScrollView;

class UIDropdown : public UIViewController {
public:
    static void Reflect(eng::TypeBuilder<UIDropdown>& t);

    eng::Ref<UILayout> selectedItem;
    eng::Ref<UILayout> optionContainer;
    eng::Ref<UIScrollView> optionScrollView;
    eng::Ref<UILayout> optionList;
    eng::Ref<UILayout> optionSelectionMarker;
    std::vector<std::string> options;
    UIEvent onValueChanged;

    void InitContent(UILayout& layout) override;

    int value() const { return _value; }
    void SetValue(int value);
    void UpdateOptions();
    void OnControlPressed();
    void OnSelectionCancelled();
    void ShowOptionsScrollView();
    void OnOptionPressed(int option);
    void UpdateSelectionMarkerPosition();
    void UpdateOptionObjects();

private:
    void ShowSelected();
    float RowHeight() const;
    int _value = 0;
};
