#pragma once
// The photo-mode page: the zoom hint names the mouse wheel in landscape and
// the pinch otherwise, and the rows of camera and screenshot buttons take a
// third of the UI's height in landscape (a column beside the picture) or its
// whole width in portrait (a row beneath it).
#include <string>

#include "engine/core/Ref.h"
#include "game/ui/UILayoutContent.h"

namespace eng { template <class T> class TypeBuilder; }

class UIText;

class CameraModePageController : public UIViewController {
public:
    static void Reflect(eng::TypeBuilder<CameraModePageController>& t);

    std::string mouseZoomStringID;
    std::string touchZoomStringID;
    eng::Ref<UIText> zoomHintText;
    eng::Ref<UILayout> viewportLayout;
    eng::Ref<UILayout> cameraButtonsLayout;
    eng::Ref<UILayout> screenshotButtonsLayout;

    void InitContent(UILayout& layout) override;
};
