#pragma once
// Texture helpers of one material:
//   UVScroller: after the frame's updates, the "_MainTex" offset is the
//     scroll speed times the game time.
//   TextureSwitcher: ChangeSkin shows the next of its skins as "_MainTex",
//     round and round.
#include <memory>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }

class UVScroller : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<UVScroller>& t);

    eng::Vector2 scrollSpeed{0.0f}; // units a second
    std::shared_ptr<eng::Material> material;

    void LateUpdate() override;
};

class TextureSwitcher : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<TextureSwitcher>& t);

    std::vector<std::shared_ptr<eng::Texture>> allSkins;
    int currentSkin = 0;
    std::shared_ptr<eng::Material> skinMaterial;

    void ChangeSkin();
};
