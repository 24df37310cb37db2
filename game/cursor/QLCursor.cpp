/*
 * Routes pointer state from the ICursorListener calls to a canvas rect, a CursorRenderer and a
 * global shader vector. Awake has to run first: in landscape it claims the service slot, confines
 * the system pointer and records the canvas size that OnUpdate clamps to. The touch and over-UI
 * flags are merely stored for readers of the getters, while click, show and hide go on to the
 * renderer at once. Without a renderer, positioning and glow still work.
 */
#include "game/cursor/QLCursor.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Reset.h"
#include "engine/input/Cursor.h"
#include "engine/render/Screen.h"
#include "engine/render/Shader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "game/cursor/CursorRenderer.h"
#include "game/orientation/OrientationOverrideManager.h"

namespace {
// The glow keyword is set once a run; a test run starts over.
const eng::ResetRegistration s_reset(100, [] { QLCursor::s_hasInitialisedShaderKeywords = false; });
} // namespace

void QLCursor::Reflect(eng::TypeBuilder<QLCursor>& t) {
    t.Base<eng::Behaviour>()
        .Field("_canvas", &QLCursor::_canvas)
        .Field("_mouseRect", &QLCursor::_mouseRect)
        .Field("_cursorRenderer", &QLCursor::_cursorRenderer)
        .Field("_glowCentreRadius", &QLCursor::_glowCentreRadius)
        .Field("_glowFalloffRadius", &QLCursor::_glowFalloffRadius);
}

void QLCursor::Awake() {
    const bool landscape = OrientationOverrideManager::IsLandscape();
    if (landscape) {
        Service<QLCursor>::Awake();
        if (!_cursorRenderer) _cursorRenderer = GetComponent<CursorRenderer>();
        _gameTouchEnabled = true;
        _uiTouchEnabled = true;
        _cursorEnabled = true;
        eng::Cursor::SetVisible(false);
        eng::Cursor::SetLockState(eng::CursorLockMode::Confined);
        if (CanvasRect* canvas = _canvas.get()) _canvasRect = canvas->size;
    }
    // The first Awake of the run decides the keyword for later instances too; portrait turns it
    // off explicitly instead of relying on its previous state.
    if (!s_hasInitialisedShaderKeywords) {
        s_hasInitialisedShaderKeywords = true;
        if (landscape) eng::Shader::EnableKeyword(kGlowKeyword);
        else eng::Shader::DisableKeyword(kGlowKeyword);
    }
    // The renderer hides itself in portrait, so it runs in both orientations;
    // a scene without one keeps going without a drawn cursor.
    if (CursorRenderer* r = _cursorRenderer.get()) r->Init(this);
    else eng::Log::Error("QLCursor: no _cursorRenderer set; the cursor is not drawn", this);
}

void QLCursor::ShowClickedCursor() {
    if (CursorRenderer* r = _cursorRenderer.get()) r->Click(true);
}
void QLCursor::ShowDefaultCursor() {
    if (CursorRenderer* r = _cursorRenderer.get()) r->Click(false);
}

void QLCursor::OnUpdate(eng::Vector2 p) {
    // Dividing by the canvas scale turns screen pixels into canvas units: x = 960 at scale 2
    // becomes 480. A scale of zero leaves the rect where it was.
    const float s = _canvas ? _canvas->transform()->localScale().x : 1.0f;
    if (CanvasRect* rect = _mouseRect.get(); rect && s != 0.0f) {
        rect->anchoredPosition = {eng::math::Clamp(p.x / s, 0.0f, _canvasRect.x), eng::math::Clamp(p.y / s, 0.0f, _canvasRect.y)};
    }
    if (CursorRenderer* r = _cursorRenderer.get()) r->OnUpdate();
    const float h = static_cast<float>(eng::Screen::height());
    // Both radii are fractions of the screen height. At 1080 the defaults give a centre of 27
    // pixels and a falloff of 108, sent as 1/108; a zero falloff is sent as 0 to avoid the
    // division.
    const float falloff = _glowFalloffRadius * h;
    eng::Shader::SetGlobalVector("_mousePosition", {p.x, p.y, _glowCentreRadius * h, falloff != 0.0f ? 1.0f / falloff : 0.0f});
}

void QLCursor::ShowCursor() {
    _cursorEnabled = true;
    if (CursorRenderer* r = _cursorRenderer.get()) r->UpdateVisibity();
}
void QLCursor::HideCursor() {
    _cursorEnabled = false;
    if (CursorRenderer* r = _cursorRenderer.get()) r->UpdateVisibity();
}

void QLCursor::ReInitialise(eng::Asset<CursorPref> pref) {
    if (CursorRenderer* r = _cursorRenderer.get()) r->Init(this, std::move(pref));
}

ENG_REGISTER_TYPE(QLCursor);
