#pragma once
// A UI button: tints its images and texts while touched or hovered and, on
// a release inside its touch area, fires: its scene-bound event, the press
// sound ("User/ButtonSuccess" unless told) and its action sequence.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/actions/ActionSequence.h"
#include "game/touch/IHoverable.h"
#include "game/ui/UIEvent.h"
#include "game/ui/UITouchable.h"

namespace eng { template <class T> class TypeBuilder; }

class UIImage;
class UIText;

class UIButton : public UITouchable, public IHoverable {
public:
    enum class DimmingMode { Darken = 0, OverDarken = 1, Lighten = 2 };
    struct DimmingColours {
        eng::Color hoverState;
        eng::Color downState;
    };
    static const std::array<DimmingColours, 3>& DimmingTable();

    static void Reflect(eng::TypeBuilder<UIButton>& t);

    ActionSequence onPressed;
    std::string onPressedAudioEvent = "User/ButtonSuccess";
    UIEvent onPressedUIEvent;
    DimmingMode dimmingMode = DimmingMode::Darken;
    bool dimButton = true;

    void Start() override;
    void OnTouchBegan(GameTouch& touch) override;
    void OnTouchMoved(GameTouch& touch) override;
    void OnTouchEnded(GameTouch& touch) override;
    void OnTouchCancelled(GameTouch& touch) override;
    void OnHover() override;
    void OnHoverEnd() override;

    void ExecuteButtonActions();
    void SetButtonGraphicColour(eng::Color tint);
    void RestoreButtonColor();
    bool isTouched() const { return _isTouched; }

protected:
    // Whether an ending touch counts as a release inside the area.
    bool ReleasedInside(const GameTouch& touch);
    eng::Vector2 ToUI(eng::Vector2 screen);
    void GatherImages(bool withTexts);

    std::vector<eng::Ref<UIImage>> _images;
    std::vector<eng::Ref<UIText>> _textToDim;
    bool _gathered = false;
    bool _isTouched = false;
};
