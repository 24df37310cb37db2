#pragma once
// Scrolls a content node up inside a viewport by the mouse wheel (and, for
// showing off, by itself at debugScrollSpeed), and sizes and places a
// scroll-bar marker.
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }

class UILayout;

class UIScrollView : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<UIScrollView>& t);

    eng::Ref<UILayout> viewport;
    eng::Ref<UILayout> content;
    eng::Ref<UILayout> scrollBarBackdrop;
    eng::Ref<UILayout> scrollBarMarker;
    float debugScrollSpeed = 0.0f;
    bool debugScrollDown = true;
    float mouseScrollSensitivity = 20.0f;

    void Update() override;

    float scrollValue() const { return _scrollValue; }
    // Stores the value as given and applies it.
    void SetScrollValue(float value);
    void OnScrollValueChanged();
    void UpdateScrollBar();
    // Message form of SetScrollValue for UI event data.
    void SetScrollValueText(const std::string& value);

private:
    float _scrollValue = 0.0f;
    bool _hasUpdatedScrollBar = false;
};
