// The canvas pieces the cursor is drawn with.
#include "engine/scene/Reflect.h"
#include "game/cursor/CanvasRect.h"
#include "game/cursor/RawImage.h"

// The rectangle's two stored vectors are bound by name; width and height need no entry because
// they read size.
void CanvasRect::Reflect(eng::TypeBuilder<CanvasRect>& t) {
    t.Base<eng::Behaviour>().Field("anchoredPosition", &CanvasRect::anchoredPosition).Field("size", &CanvasRect::size);
}
void RawImage::Reflect(eng::TypeBuilder<RawImage>& t) {
    // texture is not bound here: CursorRenderer::SetCursorTextures assigns it from the pref.
    t.Base<eng::Behaviour>().Field("color", &RawImage::color).Field("material", &RawImage::material);
}

ENG_REGISTER_TYPE(CanvasRect);
ENG_REGISTER_TYPE(RawImage);
