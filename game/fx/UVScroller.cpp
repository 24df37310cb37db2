#include "game/fx/UVScroller.h"

#include "engine/scene/Reflect.h"
#include "engine/time/Time.h"

void UVScroller::Reflect(eng::TypeBuilder<UVScroller>& t) {
    t.Base<eng::Behaviour>()
        .Field("scrollSpeed", &UVScroller::scrollSpeed)
        .Field("material", &UVScroller::material);
}

void UVScroller::LateUpdate() {
    if (material) material->SetTextureOffset("_MainTex", scrollSpeed * eng::Time::time());
}

void TextureSwitcher::Reflect(eng::TypeBuilder<TextureSwitcher>& t) {
    // The skins are given by code: level data has no form for textures yet.
    t.Base<eng::Behaviour>()
        .Field("currentSkin", &TextureSwitcher::currentSkin)
        .Field("skinMaterial", &TextureSwitcher::skinMaterial)
        .Target("ChangeSkin", &TextureSwitcher::ChangeSkin);
}

void TextureSwitcher::ChangeSkin() {
    if (allSkins.empty()) return; // nothing to switch to
    ++currentSkin;
    // Wraps from any index the scene gave, not only from the last one.
    if (currentSkin < 0 || currentSkin >= static_cast<int>(allSkins.size())) currentSkin = 0;
    if (skinMaterial) skinMaterial->SetMainTexture(allSkins[static_cast<std::size_t>(currentSkin)]);
}

ENG_REGISTER_TYPE(UVScroller);
ENG_REGISTER_TYPE(TextureSwitcher);
