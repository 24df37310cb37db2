/*
 * Loads a named atlas, its description and its material from the UI resources, choosing the
 * double-resolution variant when the screen calls for it. An atlas that refers to another makes
 * that one load and shares its results. Otherwise Load runs once, falls back to the normal
 * resolution when the larger description is absent, and reports an error when neither exists.
 * Clear empties everything and lets the next Load read again.
 */
#include "game/ui/UITextureAtlas.h"

#include "engine/render/gl/PngFile.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/store/Files.h"
#include "engine/store/Folders.h"
#include "engine/store/SafePath.h"
#include "game/core/D.h"
#include "game/orientation/OrientationOverrideManager.h"
#include "game/ui/UICamera.h"

namespace {
constexpr const char* kFolder = "UI";
}

void UITextureAtlas::Reflect(eng::TypeBuilder<UITextureAtlas>& t) {
    t.Base<eng::Behaviour>()
        .Field("resourceName", &UITextureAtlas::resourceName)
        .Field("referenceAtlas", &UITextureAtlas::referenceAtlas);
}

void UITextureAtlas::Awake() { Load(); }

bool UITextureAtlas::WantsDoubleResolution() {
    if (OrientationOverrideManager::IsLandscape()) return true;
    UICamera* root = UICamera::Find();
    // The archetype must be selected before scale is read below.
    if (root) root->EnsureScreenArchetypeSelected();
    return UICamera::IsTablet() && root && root->scale() > 1;
}

std::optional<std::filesystem::path> UITextureAtlas::ResourceFile(const std::string& name, const char* extension) {
    return eng::SafePath::JoinAll(eng::Folders::AssetsPath() / "resources", {kFolder, name + extension});
}

void UITextureAtlas::Load() {
    // This comes before the _loaded check, so every call copies the reference's current pointers
    // again. An atlas that names itself skips the branch and loads normally, which avoids endless
    // recursion.
    if (UITextureAtlas* reference = referenceAtlas.get(); reference && reference != this) {
        reference->Load();
        _atlas = reference->_atlas;
        _atlasMetadataName = reference->_atlasMetadataName;
        _atlasMaterial = reference->_atlasMaterial;
        _loaded = true;
        return;
    }
    // An atlas made in code names its resource after it wakes; it loads then.
    if (_loaded || resourceName.empty()) return;
    // Set before any step that can fail, so a refused name or missing description is reported once
    // and not retried until Clear.
    _loaded = true;
    if (auto problem = eng::SafePath::Problem(resourceName)) {
        D::Error("UITextureAtlas " + objectName() + ": the atlas name \"" + resourceName + "\" is refused (" + *problem +
                     "); the atlas stays empty",
                 this);
        return;
    }
    auto readDescription = [](const std::string& name) -> std::optional<std::string> {
        if (auto file = ResourceFile(name, ".json"); file && eng::Files::Exists(*file)) return eng::Files::ReadAll(*file);
        return std::nullopt;
    };
    std::string chosen = WantsDoubleResolution() ? resourceName + "2x" : resourceName;
    std::optional<std::string> text = readDescription(chosen);
    // The fallback changes chosen as well as the text, so the image read below matches the
    // description: "icons2x" without a description turns both into "icons".
    if (!text && chosen != resourceName) {
        chosen = resourceName;
        text = readDescription(chosen);
    }
    const std::string base = std::string(kFolder) + "/" + resourceName;
    // The material name never carries the "2x" suffix; both resolutions share one.
    _atlasMaterial = eng::LoadSharedMaterial(base + "_mat");
    // A material that already has a texture keeps it; the image file only fills a gap.
    if (_atlasMaterial && !_atlasMaterial->mainTexture()) {
        if (auto file = ResourceFile(chosen, ".png"); file && eng::Files::Exists(*file))
            if (auto texture = eng::PngFile::Read(*file)) _atlasMaterial->SetMainTexture(texture);
    }
    if (!text) {
        D::Error("UITextureAtlas " + objectName() + ": no atlas description \"" + base + "\"; the atlas stays empty", this);
        return;
    }
    _atlasMetadataName = std::string(kFolder) + "/" + chosen;
    auto parsed = std::make_shared<TextureAtlas>();
    parsed->LoadFromText(_atlasMetadataName, *text);
    // Assigned after parsing, so _atlas never points to a half-filled atlas during the load.
    _atlas = parsed;
}

void UITextureAtlas::Clear() {
    // A new empty atlas replaces the pointer instead of emptying the old object, so atlases that
    // copied the old pointer keep their contents.
    _atlas = std::make_shared<TextureAtlas>();
    _atlasMetadataName.clear();
    _atlasMaterial.reset();
    _loaded = false;
}

ENG_REGISTER_TYPE(UITextureAtlas);
