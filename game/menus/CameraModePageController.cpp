/*
 * Fits the camera page to the screen's orientation when its content is set up: it picks the zoom
 * hint and gives both button rows one fixed width. The values are worked out once per InitContent
 * call.
 */
#include "game/menus/CameraModePageController.h"

#include "engine/scene/Reflect.h"
#include "game/menus/PageOrientation.h"
#include "game/ui/UICamera.h"
#include "game/ui/UIText.h"

void CameraModePageController::Reflect(eng::TypeBuilder<CameraModePageController>& t) {
    t.Base<UIViewController>()
        .Field("mouseZoomStringID", &CameraModePageController::mouseZoomStringID)
        .Field("touchZoomStringID", &CameraModePageController::touchZoomStringID)
        .Field("zoomHintText", &CameraModePageController::zoomHintText)
        .Field("viewportLayout", &CameraModePageController::viewportLayout)
        .Field("cameraButtonsLayout", &CameraModePageController::cameraButtonsLayout)
        .Field("screenshotButtonsLayout", &CameraModePageController::screenshotButtonsLayout);
}

void CameraModePageController::InitContent(UILayout& layout) {
    const bool landscape = PageOrientation::Landscape();
    if (UIText* hint = zoomHintText.get()) hint->SetText(landscape ? mouseZoomStringID : touchZoomStringID);
    // The hint is already set by now, so it appears even when no root layout is found and the rows
    // keep their widths.
    const UILayout* root = layout.rootLayout();
    if (!root) root = UICamera::Find();
    if (!root) return;
    // A landscape root 1080 high gives rows 360 wide, whatever its width; a portrait root 1080
    // wide gives rows of the full 1080.
    const float width = landscape ? root->layoutHeight / 3.0f : root->layoutWidth;
    for (const eng::Ref<UILayout>* row : {&cameraButtonsLayout, &screenshotButtonsLayout}) {
        if (UILayout* node = row->get()) {
            node->layoutWidthMode = UILayout::SizeMode::Fixed;
            node->layoutWidth = width;
        }
    }
}

ENG_REGISTER_TYPE(CameraModePageController);
