#pragma once
// A localised text mesh filling its layout node: the text (a "$(key)" or
// plain text) through the string table, upper-cased when asked, in the
// language's font and size, doubled in resolution on dense screens and in
// landscape, anchored at the node's edge its anchor names. Its colour x
// opacity is written to the material's "_Color" only when its 8-bit form
// changes, times the amount of the fade it follows when it has one; its
// content size is the rendered text's extent.
#include <string>

#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Behaviour.h"
#include "game/ui/UILayoutContent.h"

namespace eng { template <class T> class TypeBuilder; }

class IFadeAmount;

class UIText : public UILayoutContent {
public:
    enum class LocalisationMode { Localise = 0, UseDefault = 1 };
    enum class CaseMode { Normal = 0, UpperCase = 1, LowerCase = 2 };
    static constexpr const char* MATERIAL_COLOR_NAME = "_Color";

    static void Reflect(eng::TypeBuilder<UIText>& t);

    eng::Color color = eng::Color::White();
    // Optional: a behaviour with a fade amount (an interpolation value).
    eng::Ref<eng::Behaviour> interp;
    LocalisationMode localisationMode = LocalisationMode::Localise;
    std::string content;
    CaseMode caseMode = CaseMode::Normal;
    bool insertSpaces = false;
    bool isTitle = false;

    void Awake() override;
    void Start() override;
    void Update() override;

    eng::Vector2 contentSize() const override { return _contentSize; }
    void SetOpacity(float opacity) override;
    void UpdateRect(UILayout& layout) override;
    void OnLanguageChanged() override;

    const std::string& text() const { return content; }
    // Setting a different value stores it and updates the mesh.
    void text(const std::string& value);
    // Stores the key or text always; updates the mesh when there is one.
    void SetText(const std::string& key);
    void UpdateColor();
    void UpdateTextMesh();
    void UpdateFont();
    void ForceFont(const std::string& font);
    eng::Color originalColor() const { return _originalColor; }
    // The fade `interp` names, or null without one or when it has no fade
    // amount (logged once).
    IFadeAmount* fade();
    eng::TextMesh* textMesh() const { return _textMesh.get(); }
    const std::shared_ptr<eng::Material>& material() const { return _material; }

    // A colour as the material stores it: each channel clamped to 0..1 and
    // rounded to 8 bits (halves to even).
    static eng::Color Quantise(eng::Color c);
    // The text as shown: localised (or not) and upper-cased when asked.
    static std::string DisplayText(const std::string& content, LocalisationMode mode, CaseMode caseMode);

private:
    eng::Ref<eng::TextMesh> _textMesh;
    std::shared_ptr<eng::Material> _material;
    float _opacity = 1.0f;
    eng::Vector2 _contentSize{0.0f, 0.0f};
    std::string _initialFont;
    bool _hasInitialFont = false;
    float _fontSize = 0.0f;
    float _characterSize = 1.0f;
    eng::Color _originalColor = eng::Color::White();
    eng::Color _lastSetMaterialColour = eng::Color::White();
    bool _reportedNotFade = false;
};
