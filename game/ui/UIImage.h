#pragma once
// One textured quad cut from an atlas, filling its layout node: a mesh of
// its own with four corners, texture coordinates from the sub-texture,
// colour x opacity in its vertex colours and the atlas material. Its
// corners snap to screen pixels; its renderer is off while it is clear.
#include <array>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/ui/TextureAtlas.h"
#include "game/ui/UILayoutContent.h"

namespace eng { template <class T> class TypeBuilder; }

class UITextureAtlas;

class UIImage : public UILayoutContent {
public:
    static void Reflect(eng::TypeBuilder<UIImage>& t);

    // Below this alpha the renderer is switched off at the next frame.
    static constexpr float kVisibleAlpha = 0.003f;

    eng::Ref<UITextureAtlas> atlas;
    std::string subTextureName;
    bool clampVertsToScreenPixels = true;
    eng::Color color = eng::Color::White();
    bool customMaterial = false;
    bool canBeDimmedByButton = true;
    bool rotateUVsInLandscape = false;

    void Awake() override;
    void Start() override;
    void Update() override;

    eng::Vector2 contentSize() const override { return _contentSize; }
    void SetSize(eng::Vector2 size) override;
    eng::Vector2 size() const override { return _quadSize; }
    void SetOpacity(float opacity) override;
    void UpdateRect(UILayout& layout) override;

    const SubTextureInfo* subTexture();
    void SetSubTexture(const SubTextureInfo* info);
    // Takes the atlas's sub-texture of that name; a name the atlas lacks is
    // logged and leaves the image as it was. False then.
    bool SetSubTextureName(const std::string& name);
    void UpdateMesh(bool updatePosition, bool updateColor, bool updateUVs);
    eng::Color originalColor() const { return _originalColor; }
    eng::Color quadColor() const { return _quadColor; }
    const std::array<eng::Vector2, 4>& uvs() const { return _uvs; }
    const std::array<eng::Vector3, 4>& vertices() const { return _vertices; }

    // The corners' texture coordinates for a sub-texture rectangle (y from
    // the top), turned a quarter when asked.
    static std::array<eng::Vector2, 4> QuadUVs(const eng::Rect& uvRect, bool quarterTurn);

private:
    void FindRenderer();
    // Keeps the sub-texture (none: clears it) and the content size it gives.
    void TakeSubTexture(const SubTextureInfo* info);
    eng::Color WantedColor() const;

    std::optional<SubTextureInfo> _subTexture;
    eng::Vector2 _quadSize{0.0f, 0.0f};
    eng::Color _quadColor = eng::Color::White();
    float _opacity = 1.0f;
    eng::Vector2 _contentSize{0.0f, 0.0f};
    eng::Color _originalColor = eng::Color::White();
    eng::Ref<eng::MeshRenderer> _renderer;
    eng::Ref<eng::MeshFilter> _meshFilter;
    eng::Ref<UILayout> _layout;
    std::shared_ptr<eng::Mesh> _mesh;
    std::array<eng::Vector3, 4> _vertices{};
    std::array<eng::Color, 4> _colors{};
    std::array<eng::Vector2, 4> _uvs{};
};
