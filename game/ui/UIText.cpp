/*
 * Renders a string through a text mesh and keeps its font, size, colour and position in step with
 * language, screen and layout node. Awake records the mesh's designed font and sizes; Start and
 * each language change derive the shown ones from those records, font first and then text. Colour
 * takes a separate path: Update and SetOpacity both lead to UpdateColor, which combines the base
 * colour, the node's opacity and the optional fade, and touches the material only on a visible
 * change.
 */
#include "game/ui/UIText.h"

#include <cctype>

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "game/core/D.h"
#include "game/localisation/LocalisationManager.h"
#include "game/orientation/OrientationOverrideManager.h"
#include "game/ui/IFadeAmount.h"
#include "game/ui/UICamera.h"
#include "game/ui/UILayout.h"

namespace {
// Without font info for the current language this is false, so titles keep their designed font and
// size.
bool TitlesLocalised() {
    const auto& info = LocalisationManager::Instance().fontInfo();
    return info && info->localiseTitles;
}
} // namespace

void UIText::Reflect(eng::TypeBuilder<UIText>& t) {
    t.Base<UILayoutContent>()
        .Field("color", &UIText::color)
        .Field("interp", &UIText::interp)
        .Field("localisationMode", &UIText::localisationMode)
        .Field("content", &UIText::content)
        .Field("caseMode", &UIText::caseMode)
        .Field("insertSpaces", &UIText::insertSpaces)
        .Field("isTitle", &UIText::isTitle)
        .Message("SetText", &UIText::SetText);
}

void UIText::Awake() {
    _textMesh = gameObject()->GetComponent<eng::TextMesh>();
    if (eng::TextMesh* mesh = _textMesh.get()) {
        // These stay the base for every later update. Scaling from them keeps repeated language
        // changes from compounding: 40 at scale 0.8 gives 32 each time, never 32 * 0.8.
        _initialFont = mesh->font;
        _hasInitialFont = true;
        _fontSize = static_cast<float>(mesh->fontSize);
        _characterSize = mesh->characterSize;
        if (!mesh->sharedMaterial()) mesh->SetSharedMaterial(std::make_shared<eng::Material>("Text"));
        _material = mesh->material();
        if (_material) _lastSetMaterialColour = _material->GetColor(MATERIAL_COLOR_NAME);
    }
    _originalColor = color;
    _contentSize = {0.0f, 0.0f};
}

void UIText::Start() {
    // The font must be set before the text is measured, since the bounds depend on it.
    UpdateFont();
    UpdateTextMesh();
}

void UIText::Update() { UpdateColor(); }

std::string UIText::DisplayText(const std::string& content, LocalisationMode mode, CaseMode caseMode) {
    // The lookup comes before the case change, because an upper-cased key would no longer be the
    // key that was written.
    std::string text = mode == LocalisationMode::Localise ? LocalisationManager::Instance().LocaliseString(content) : content;
    // Only plain letters change case; the bytes of other scripts pass as they are.
    if (caseMode == CaseMode::UpperCase)
        for (char& c : text)
            if (static_cast<unsigned char>(c) < 0x80) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

void UIText::UpdateTextMesh() {
    eng::TextMesh* mesh = _textMesh.get();
    if (!mesh) return;
    const std::string text = DisplayText(content, localisationMode, caseMode);
    const LocalisationManager& loc = LocalisationManager::Instance();
    const std::optional<LocalisedFonts> info =
        localisationMode == LocalisationMode::UseDefault ? loc.defaultFontInfo() : loc.fontInfo();
    float size = _fontSize;
    if (info && (!isTitle || TitlesLocalised())) size = _fontSize * info->scale;
    size = eng::math::RoundHalfEven(size);
    UICamera* root = UICamera::Find();
    // The font size is multiplied and the character size divided by the same factor, so the text
    // gains resolution but keeps its extent. A designed size of 30 at scale 0.75 is 22.5, rounds
    // to 22, and becomes 44 at half the character size when f is 2.
    const float f = OrientationOverrideManager::IsLandscape() || (UICamera::IsTablet() && root && root->scale() == 2) ? 2.0f : 1.0f;
    mesh->fontSize = static_cast<int>(size * f);
    mesh->characterSize = _characterSize / f;
    mesh->text = text;
    // Measured last, once size and text are in the mesh; a node that wraps its content reads this
    // extent.
    const eng::Bounds b = mesh->bounds();
    _contentSize = {b.size().x, b.size().y};
}

void UIText::UpdateFont() {
    eng::TextMesh* mesh = _textMesh.get();
    if (!mesh) return;
    if ((!isTitle || TitlesLocalised()) && localisationMode != LocalisationMode::UseDefault && _hasInitialFont)
        mesh->font = LocalisationManager::Instance().LocaliseFont(_initialFont);
    // Read again after the font assignment so that later colour writes go to the material the mesh
    // now uses.
    _material = mesh->material();
}

void UIText::ForceFont(const std::string& font) {
    if (eng::TextMesh* mesh = _textMesh.get()) mesh->font = font;
}

eng::Color UIText::Quantise(eng::Color c) {
    // For example 0.5 becomes 127.5, rounds to the even 128, and returns as 128/255, about 0.502.
    auto q = [](float v) { return eng::math::RoundHalfEven(eng::math::Clamp01(v) * 255.0f) / 255.0f; };
    return {q(c.r), q(c.g), q(c.b), q(c.a)};
}

IFadeAmount* UIText::fade() {
    if (!interp) return nullptr;
    // The reference is typed as a plain behaviour, so the fade interface has to be found at run
    // time. This runs every frame through UpdateColor, hence the flag that limits the error to one
    // report.
    IFadeAmount* amount = dynamic_cast<IFadeAmount*>(interp.get());
    if (!amount && !_reportedNotFade) {
        D::Error("UIText on", gameObject()->name(), ": its interp has no fade amount", gameObject());
        _reportedNotFade = true;
    }
    return amount;
}

void UIText::UpdateColor() {
    eng::Color c = color;
    c.a *= _opacity;
    if (IFadeAmount* f = fade()) c.a *= f->fadeAmount();
    c = Quantise(c);
    // One 8-bit step in a single channel is about 1.5e-5 squared, far above the tolerance, so real
    // changes pass and float noise does not.
    if (ColourDistanceSquared(c, _lastSetMaterialColour) < kColourTolerance) return;
    if (_material) _material->SetColor(MATERIAL_COLOR_NAME, c);
    _lastSetMaterialColour = c;
    // The alpha is already quantised here, so anything that rounds to 0, such as 0.001, also
    // disables the mesh.
    if (eng::TextMesh* mesh = _textMesh.get()) mesh->SetEnabled(c.a > 0.0f);
}

void UIText::SetOpacity(float opacity) {
    if (opacity == _opacity) return;
    _opacity = opacity;
    UpdateColor();
}

void UIText::UpdateRect(UILayout& layout) {
    eng::TextMesh* mesh = _textMesh.get();
    if (!mesh) return;
    const float w = layout.layoutWidth * 0.5f, h = layout.layoutHeight * 0.5f;
    // The anchor's number is read as a 3 by 3 grid, row first: 5 is row 1, column 2, which puts
    // the mesh at x = w, y = 0.
    const int a = static_cast<int>(mesh->anchor);
    const int row = a / 3, column = a % 3; // upper, middle, lower; left, centre, right
    const float y = row == 0 ? h : (row == 2 ? -h : 0.0f);
    const float x = column == 0 ? -w : (column == 2 ? w : 0.0f);
    transform()->SetLocalPosition({x, y, 0.0f});
}

void UIText::text(const std::string& value) {
    if (value == content) return;
    content = value;
    UpdateTextMesh();
}

void UIText::SetText(const std::string& key) {
    content = key;
    // Before Awake there is no mesh; the stored text is then rendered by Start.
    if (_textMesh) UpdateTextMesh();
}

void UIText::OnLanguageChanged() {
    UpdateFont();
    if (_textMesh) UpdateTextMesh();
}

ENG_REGISTER_ENUM(UIText::LocalisationMode,
                  {{"Localise", UIText::LocalisationMode::Localise}, {"UseDefault", UIText::LocalisationMode::UseDefault}});
ENG_REGISTER_ENUM(UIText::CaseMode, {{"Normal", UIText::CaseMode::Normal},
                                     {"UpperCase", UIText::CaseMode::UpperCase},
                                     {"LowerCase", UIText::CaseMode::LowerCase}});
ENG_REGISTER_TYPE(UIText);
