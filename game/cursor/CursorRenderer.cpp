/*
 * Animates the cursor by keeping targets apart from current values. Init picks the resting targets
 * and dresses the images, Click moves the targets, and OnUpdate eases fill and size toward them
 * and writes the results to the material and rectangle. Whether input is accepted is asked of the
 * QLCursor, and it decides both the opacity and the reaction to a press.
 */
#include "game/cursor/CursorRenderer.h"

#include <algorithm>

#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/time/Time.h"
#include "game/cursor/QLCursor.h"
#include "game/orientation/OrientationOverrideManager.h"

void CursorRenderer::Reflect(eng::TypeBuilder<CursorRenderer>& t) {
    t.Base<eng::Behaviour>()
        .Field("_cursorPref", &CursorRenderer::_cursorPref)
        .Field("_cursorImage", &CursorRenderer::_cursorImage)
        .Field("_dropShadowImage", &CursorRenderer::_dropShadowImage)
        .Field("_mouseRect", &CursorRenderer::_mouseRect);
}

const CursorPref& CursorRenderer::pref() const {
    static const CursorPref defaults;
    return _cursorPref ? *_cursorPref : defaults;
}

void CursorRenderer::Init(QLCursor* cursor) {
    _cursor = cursor;
    // Outside landscape the object is switched off and set-up ends here, leaving targets and
    // textures untouched; only _cursor has been stored.
    if (!OrientationOverrideManager::IsLandscape()) {
        if (RawImage* img = _cursorImage.get()) img->SetEnabled(false);
        if (RawImage* img = _dropShadowImage.get()) img->SetEnabled(false);
        gameObject()->SetActive(false);
        return;
    }
    const CursorPref& p = pref();
    if (RawImage* img = _cursorImage.get()) {
        img->SetEnabled(true);
        img->color = p.cursorColourEnabled;
    }
    if (RawImage* img = _dropShadowImage.get()) {
        img->color = p.dropShadowColourEnabled;
        img->SetEnabled(true);
    }
    _targetFill = p.minFill;
    cursorMaterial();
    SetCursorTextures();
    _targetSize = p.maxSize;
}

void CursorRenderer::Init(QLCursor* cursor, eng::Asset<CursorPref> pref) {
    _cursorPref = std::move(pref);
    Init(cursor);
}

eng::Material& CursorRenderer::cursorMaterial() {
    if (!_cursorMaterial) {
        RawImage* img = _cursorImage.get();
        // A private copy, so that writing _Fill and _Alpha does not alter the material the image
        // came with. OnUpdate puts the copy on the image.
        _cursorMaterial = img && img->material ? std::make_shared<eng::Material>(*img->material) : std::make_shared<eng::Material>();
    }
    return *_cursorMaterial;
}

void CursorRenderer::SetCursorTextures() {
    const CursorPref& p = pref();
    cursorMaterial().SetTexture("_GradientTex", p.sdfImage);
    if (RawImage* img = _cursorImage.get()) img->texture = p.cursorImage;
    if (RawImage* img = _dropShadowImage.get()) img->texture = p.dropShadowImage;
}

void CursorRenderer::UpdateVisibity() {
    QLCursor* cursor = _cursor.get();
    if (!cursor) return;
    if (gameObject()->activeSelf() != cursor->CursorEnabled()) gameObject()->SetActive(cursor->CursorEnabled());
}

void CursorRenderer::OnUpdate() {
    const CursorPref& p = pref();
    // While hidden, the goals are zero but the stored targets stay, so the cursor eases back to
    // them when shown again.
    const bool shown = _cursor && _cursor->CursorEnabled();
    const float goalSize = shown ? _targetSize : 0.0f;
    const float goalFill = shown ? _targetFill : 0.0f;
    // Real time, so the cursor keeps easing while the game is paused.
    const float dt = eng::Time::unscaledDeltaTime();
    // Each frame closes a share of the remaining gap: at 60 frames a second and speed 15 the share
    // is 0.25, so size goes 0, 12.5, 21.9 toward 50. The clamp makes a frame longer than 1/15 s
    // land on the goal instead of overshooting.
    _currentFill += (goalFill - _currentFill) * std::clamp(dt * p.fillSpeed, 0.0f, 1.0f);
    cursorMaterial().SetFloat("_Fill", _currentFill);
    _currentSize += (goalSize - _currentSize) * std::clamp(dt * p.scaleSpeed, 0.0f, 1.0f);
    if (CanvasRect* rect = _mouseRect.get()) rect->size = {_currentSize, _currentSize};
    if (RawImage* img = _cursorImage.get()) img->material = _cursorMaterial;
    SetCursorAlpha();
}

bool CursorRenderer::InputAccepted() const {
    const QLCursor* c = _cursor.get();
    // UI touch is required in every case; with game touch off, input still counts while the cursor
    // is over UI.
    return c && c->UITouchEnabled() && (c->GameTouchEnabled() || c->IsOverUI());
}

void CursorRenderer::SetCursorAlpha() {
    if (InputAccepted()) SetEnabledState();
    else SetDisabledState();
}
void CursorRenderer::SetEnabledState() { cursorMaterial().SetFloat("_Alpha", 1.0f); }
void CursorRenderer::SetDisabledState() { cursorMaterial().SetFloat("_Alpha", 0.5f); }

void CursorRenderer::Click(bool state) {
    // Read once, so size and fill react to the same answer.
    const bool accepted = InputAccepted();
    if (accepted) SetEnabledClick(state);
    else SetDisabledClick(state);
    Fill(state, accepted);
}

void CursorRenderer::Fill(bool state, bool inputEnabled) {
    // Only an accepted press fills the disc, by default from 0.1 to 1; a release or a refused
    // press goes to minFill.
    _targetFill = state && inputEnabled ? pref().maxFill : pref().minFill;
}
void CursorRenderer::SetEnabledClick(bool state) { _targetSize = state ? pref().clickedSize : pref().maxSize; }
// With the defaults both sizes are 50, so a refused press does not shrink the disc as an accepted
// one does (50 to 20).
void CursorRenderer::SetDisabledClick(bool state) { _targetSize = state ? pref().clickedSizeInputDisabled : pref().maxSize; }

ENG_REGISTER_TYPE(CursorRenderer);
