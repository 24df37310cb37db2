#pragma once
// Scrolls a texture of one material: every frame the texture's offset moves
// by panSpeed per second. The material is, in order of precedence, the copy
// of matInst, the one set in the scene (or by SetPanMat), or the first
// renderer's own material at materialIndex.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }
class MaterialInstantiator;

class TexturePanner : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<TexturePanner>& t);

    std::vector<eng::Ref<eng::Renderer>> renderers; // the object's own renderer when empty at start
    eng::Vector2 panSpeed{0.0f};                    // texture offset per second
    eng::Vector2 offset{0.0f};                      // current texture offset
    std::shared_ptr<eng::Material> panMaterial;
    int materialIndex = 0;
    std::string textureName = "_MainTex";
    eng::Ref<MaterialInstantiator> matInst;         // optional; its copy wins

    // panMaterial = material; notes whether it has the texture textureName.
    void SetPanMat(std::shared_ptr<eng::Material> material);
    bool containsTextureProp() const { return _containsTextureProp; }

    void Start() override;
    void Update() override;

private:
    bool _containsTextureProp = false;
};
