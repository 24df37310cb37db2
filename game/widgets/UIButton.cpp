/*
 * Touch and hover calls tint the button's graphics, and a release inside the area leads to
 * ExecuteButtonActions, which can also be called directly, as an action target or by the back key,
 * with no touch at all. The images and texts are gathered on the first tint and reused from then
 * on. Tints are worked out from each graphic's original colour, so tint and restore can follow
 * each other in any order without drift.
 */
#include "game/widgets/UIButton.h"

#include "engine/audio/AudioEvents.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "game/levels/AudioMuteFlags.h"
#include "game/touch/GameTouch.h"
#include "game/ui/UICamera.h"
#include "game/ui/UIImage.h"
#include "game/ui/UILayout.h"
#include "game/ui/UIText.h"

void UIButton::Reflect(eng::TypeBuilder<UIButton>& t) {
    t.Base<UITouchable>()
        .Field("onPressed", &UIButton::onPressed)
        .Field("onPressedAudioEvent", &UIButton::onPressedAudioEvent)
        .Field("onPressedUIEvent", &UIButton::onPressedUIEvent)
        .Field("dimmingMode", &UIButton::dimmingMode)
        .Field("dimButton", &UIButton::dimButton)
        .Target("ExecuteButtonActions", &UIButton::ExecuteButtonActions);
}

// Indexed by the value of DimmingMode, so the rows must stay in the enum's order; in each row the
// hover colour comes first, then the down colour. Lighten uses factors above 1.
const std::array<UIButton::DimmingColours, 3>& UIButton::DimmingTable() {
    static const std::array<DimmingColours, 3> table{
        DimmingColours{{0.78f, 0.78f, 0.78f, 1.0f}, {0.5f, 0.5f, 0.5f, 1.0f}},
        DimmingColours{{0.6f, 0.6f, 0.6f, 1.0f}, {0.1f, 0.1f, 0.1f, 1.0f}},
        DimmingColours{{1.5f, 1.5f, 1.5f, 1.0f}, {2.0f, 2.0f, 2.0f, 1.0f}}};
    return table;
}

namespace {
const UIButton::DimmingColours& ColoursOf(UIButton::DimmingMode mode) {
    const int i = static_cast<int>(mode);
    // A mode outside the table, such as 7, falls back to Darken instead of reading past the end.
    return UIButton::DimmingTable()[i >= 0 && i < 3 ? i : 0];
}
} // namespace

void UIButton::Start() {
    // The base runs first, and the two settings below are then overwritten whatever they held
    // before.
    UITouchable::Start();
    // A button fires on every release inside its area and takes repeated taps.
    releaseOnTouchNotTap = false;
    ignoreMultiTaps = false;
}

// The touch area is compared in UI units. The button's own root does the conversion, then
// whichever UICamera is found; with neither, the screen point is used unchanged.
eng::Vector2 UIButton::ToUI(eng::Vector2 screen) {
    UILayout* layout = gameObject()->GetComponent<UILayout>();
    UICamera* root = layout ? layout->rootLayout() : nullptr;
    if (!root) root = UICamera::Find();
    return root ? root->ScreenToDPPoint({screen.x, screen.y, 0.0f}) : screen;
}

bool UIButton::ReleasedInside(const GameTouch& touch) {
    // With releaseOnTouchNotTap false, as Start leaves it, the place of the release alone decides;
    // when it is true the touch must also be a tap.
    return (!releaseOnTouchNotTap || touch.isTap()) && _touchRect.Contains(ToUI(touch.pos));
}

void UIButton::OnTouchBegan(GameTouch& touch) {
    UITouchable::OnTouchBegan(touch);
    if (dimButton) SetButtonGraphicColour(ColoursOf(dimmingMode).downState);
    _isTouched = true;
}

void UIButton::OnTouchMoved(GameTouch& touch) {
    UITouchable::OnTouchMoved(touch);
    // Sliding off removes the tint, and sliding back does not bring it back. The button still
    // fires if the finger returns before the release, since just the end position is tested.
    if (!_touchRect.Contains(ToUI(touch.pos))) RestoreButtonColor();
}

void UIButton::OnTouchEnded(GameTouch& touch) {
    UITouchable::OnTouchEnded(touch);
    if (ReleasedInside(touch)) ExecuteButtonActions();
    _isTouched = false;
}

void UIButton::OnTouchCancelled(GameTouch& touch) {
    UITouchable::OnTouchCancelled(touch);
    RestoreButtonColor();
    _isTouched = false;
}

void UIButton::OnHover() {
    // A held touch keeps its down colour; hover must not replace it.
    if (dimButton && !_isTouched) SetButtonGraphicColour(ColoursOf(dimmingMode).hoverState);
}

void UIButton::OnHoverEnd() { RestoreButtonColor(); }

void UIButton::GatherImages(bool withTexts) {
    // Set even when nothing is found, so the tree is searched once. Graphics added under the
    // button later are not tinted.
    _gathered = true;
    for (UIImage* image : gameObject()->GetComponentsInChildren<UIImage>()) _images.emplace_back(image);
    if (withTexts)
        for (UIText* text : gameObject()->GetComponentsInChildren<UIText>()) _textToDim.emplace_back(text);
}

void UIButton::SetButtonGraphicColour(eng::Color tint) {
    if (!_gathered) GatherImages(true);
    for (const auto& ref : _images) {
        UIImage* image = ref.get();
        if (!image || !image->canBeDimmedByButton) continue;
        const eng::Color o = image->originalColor();
        // Multiplying the original colour keeps repeated tints from building up: 0.5 on an
        // original 0.8 gives 0.4 every time. An image keeps its current alpha, so a fade in
        // progress survives, while a text below takes the tint's alpha times its original one.
        image->color = {tint.r * o.r, tint.g * o.g, tint.b * o.b, image->color.a};
    }
    for (const auto& ref : _textToDim) {
        if (UIText* text = ref.get()) {
            const eng::Color o = text->originalColor();
            text->color = {tint.r * o.r, tint.g * o.g, tint.b * o.b, tint.a * o.a};
        }
    }
}

void UIButton::RestoreButtonColor() {
    // Nothing gathered means nothing was tinted. With dimButton off, colours set from outside
    // through SetButtonGraphicColour stay.
    if (!_gathered || !dimButton) return;
    for (const auto& ref : _images) {
        if (UIImage* image = ref.get()) {
            const eng::Color o = image->originalColor();
            image->color = {o.r, o.g, o.b, image->color.a};
        }
    }
    for (const auto& ref : _textToDim)
        if (UIText* text = ref.get()) text->color = text->originalColor();
}

void UIButton::ExecuteButtonActions() {
    RestoreButtonColor();
    onPressedUIEvent.Invoke();
    // A button with dimming off that has gathered no images presses without a sound.
    if (((_gathered && !_images.empty()) || dimButton) && !onPressedAudioEvent.empty() && !AudioMuteFlags::soundMuted)
        eng::AudioEvents::Post(onPressedAudioEvent, eng::AudioAction::Play, nullptr);
    // Tested after the event, because one of its listeners may have switched this object off; the
    // sequence is then not started.
    if (onPressed.actionCount() > 0 && gameObject()->activeInHierarchy()) StartRoutine(onPressed.DoSequence());
}

ENG_REGISTER_ENUM(UIButton::DimmingMode, {{"Darken", UIButton::DimmingMode::Darken},
                                          {"OverDarken", UIButton::DimmingMode::OverDarken},
                                          {"Lighten", UIButton::DimmingMode::Lighten}});
ENG_REGISTER_TYPE(UIButton);
