/*
 * Pushes one on/off flag out to an image and a label. Start caches the image and sets the label;
 * the later changes, by touch or by SetSelected, store the flag first and then call
 * UpdateButtonImage, which reads it.
 */
#include "game/widgets/UIToggleButton.h"

#include "engine/scene/Reflect.h"
#include "game/touch/GameTouch.h"
#include "game/ui/UIImage.h"
#include "game/ui/UIText.h"
#include "game/ui/UITextureAtlas.h"

void UIToggleButton::Reflect(eng::TypeBuilder<UIToggleButton>& t) {
    t.Base<UIButton>()
        .Field("onTextureName", &UIToggleButton::onTextureName)
        .Field("offTextureName", &UIToggleButton::offTextureName)
        .Field("onTextStringID", &UIToggleButton::onTextStringID)
        .Field("offTextStringID", &UIToggleButton::offTextStringID)
        .Field("_isSelected", &UIToggleButton::_isSelected)
        .Field("buttonText", &UIToggleButton::buttonText);
}

void UIToggleButton::Start() {
    UIButton::Start();
    // Images only: a toggle never tints its texts.
    if (!_gathered) GatherImages(false);
    // With no images gathered, _buttonImage stays empty and UpdateButtonImage changes just the
    // label.
    if (!_images.empty()) _buttonImage = _images.front();
    if (UIText* label = buttonText.get()) label->SetText(_isSelected ? onTextStringID : offTextStringID);
}

void UIToggleButton::OnTouchEnded(GameTouch& touch) {
    const bool inside = ReleasedInside(touch);
    // The hit test is taken before the base handler runs, and the flip comes after it, so code
    // called from the base handler still reads the old isSelected().
    UIButton::OnTouchEnded(touch);
    if (!inside) return;
    _isSelected = !_isSelected;
    UpdateButtonImage();
}

void UIToggleButton::SetSelected(bool selected) {
    _isSelected = selected;
    UpdateButtonImage();
}

void UIToggleButton::UpdateButtonImage() {
    if (UIImage* image = _buttonImage.get()) {
        const std::string& name = _isSelected ? onTextureName : offTextureName;
        // An atlas without the name keeps the current image.
        if (image->atlas && image->atlas->atlas().Find(name)) image->SetSubTextureName(name);
    }
    if (UIText* label = buttonText.get()) label->SetText(_isSelected ? onTextStringID : offTextStringID);
}

ENG_REGISTER_TYPE(UIToggleButton);
