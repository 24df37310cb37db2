#pragma once
// A button with an on/off state: its first image shows the on or off
// sub-texture and its label the on or off text. A tap fires the button with
// the old state, then flips it.
#include <string>

#include "game/widgets/UIButton.h"

namespace eng { template <class T> class TypeBuilder; }

class UIToggleButton : public UIButton {
public:
    static void Reflect(eng::TypeBuilder<UIToggleButton>& t);

    std::string onTextureName, offTextureName;
    std::string onTextStringID, offTextStringID;
    eng::Ref<UIText> buttonText;

    void Start() override;
    void OnTouchEnded(GameTouch& touch) override;

    bool isSelected() const { return _isSelected; }
    void SetSelected(bool selected);
    void UpdateButtonImage();

private:
    bool _isSelected = false;
    eng::Ref<UIImage> _buttonImage;
};
