/*
 * Keeps a four-corner mesh in step with an image's size, colour and sub-texture. Setters store the
 * new state and call UpdateMesh with flags for the parts that changed, while Update catches direct
 * writes to the public color field. The layout drives SetSize, SetOpacity and UpdateRect when it
 * places the node. Start drops the shared mesh first, so that the UpdateMesh after it builds one
 * for this image alone.
 */
#include "game/ui/UIImage.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "game/core/D.h"
#include "game/orientation/OrientationOverrideManager.h"
#include "game/ui/UICamera.h"
#include "game/ui/UILayout.h"
#include "game/ui/UITextureAtlas.h"

namespace {
// Sizes closer than this are the same size.
constexpr float kTolerance = 1e-10f;
} // namespace

void UIImage::Reflect(eng::TypeBuilder<UIImage>& t) {
    t.Base<UILayoutContent>()
        .Field("atlas", &UIImage::atlas)
        .Field("subTextureName", &UIImage::subTextureName)
        .Field("clampVertsToScreenPixels", &UIImage::clampVertsToScreenPixels)
        .Field("color", &UIImage::color)
        .Field("customMaterial", &UIImage::customMaterial)
        .Field("canBeDimmedByButton", &UIImage::canBeDimmedByButton)
        .Field("rotateUVsInLandscape", &UIImage::rotateUVsInLandscape);
}

// Taken at wake-up, so later tints of color leave originalColor() as it was.
void UIImage::Awake() { _originalColor = color; }

void UIImage::Start() {
    FindRenderer();
    // Every image builds a mesh of its own.
    if (eng::MeshFilter* filter = _meshFilter.get()) filter->SetSharedMesh(nullptr);
    // An empty _mesh sends the next UpdateMesh through its creation branch.
    _mesh.reset();
    UpdateMesh(true, true, true);
}

void UIImage::FindRenderer() {
    // An image brings its own filter and renderer when the scene gives none.
    if (!_meshFilter) _meshFilter = gameObject()->GetComponent<eng::MeshFilter>();
    if (!_meshFilter) _meshFilter = gameObject()->AddComponent<eng::MeshFilter>();
    if (!_renderer) _renderer = gameObject()->GetComponent<eng::MeshRenderer>();
    if (!_renderer) _renderer = gameObject()->AddComponent<eng::MeshRenderer>();
}

eng::Color UIImage::WantedColor() const {
    eng::Color c = color;
    c.a *= _opacity;
    return c;
}

const SubTextureInfo* UIImage::subTexture() {
    // The lookup runs until it finds something, then the result is kept. Writing subTextureName or
    // atlas directly after that does not change the picture; SetSubTextureName does.
    if (!_subTexture && atlas && !subTextureName.empty()) TakeSubTexture(atlas->atlas().Find(subTextureName));
    return _subTexture ? &*_subTexture : nullptr;
}

void UIImage::TakeSubTexture(const SubTextureInfo* info) {
    if (info) {
        // A copy is kept, so the image does not rely on the caller's pointer afterwards.
        _subTexture = *info;
        const int scale = atlas ? atlas->atlas().scale() : 1;
        // The content size is in layout units: a 200 x 100 sub-texture in an atlas of scale 2
        // gives 100 x 50.
        _contentSize = info->size / static_cast<float>(scale);
    } else {
        _subTexture.reset();
        _contentSize = {0.0f, 0.0f};
    }
}

void UIImage::SetSubTexture(const SubTextureInfo* info) {
    TakeSubTexture(info);
    UpdateMesh(false, false, true);
}

bool UIImage::SetSubTextureName(const std::string& name) {
    // Without an atlas there is nothing to check the name against, so it is stored and accepted.
    if (!atlas) {
        subTextureName = name;
        return true;
    }
    const SubTextureInfo* info = atlas->atlas().Find(name);
    if (!info) {
        D::Error("UIImage " + objectName() + ": the atlas " + atlas->atlas().name() + " has no sub-texture \"" + name +
                     "\"; the image keeps \"" + subTextureName + "\"",
                 this);
        return false;
    }
    subTextureName = name;
    SetSubTexture(info);
    return true;
}

std::array<eng::Vector2, 4> UIImage::QuadUVs(const eng::Rect& r, bool quarterTurn) {
    // The corners run bottom left, bottom right, top left, top right, the order of _vertices. The
    // rectangle counts y from the top and the coordinates from the bottom: y 0 with height 0.25
    // gives 0.75 for the lower corners and 1 for the upper.
    std::array<eng::Vector2, 4> uv{eng::Vector2(r.x, 1.0f - (r.y + r.height)), eng::Vector2(r.x + r.width, 1.0f - (r.y + r.height)),
                                   eng::Vector2(r.x, 1.0f - r.y), eng::Vector2(r.x + r.width, 1.0f - r.y)};
    // The picture's top left goes to the quad's bottom left and its top right to the top left, a
    // quarter turn counter-clockwise.
    if (quarterTurn) uv = {uv[2], uv[0], uv[3], uv[1]};
    return uv;
}

void UIImage::UpdateMesh(bool updatePosition, bool updateColor, bool updateUVs) {
    FindRenderer();
    // Also taken when something else has put another mesh into the filter. A new mesh holds no
    // data, so all three parts are then written whatever the caller asked for.
    if (eng::MeshFilter* filter = _meshFilter.get(); filter && (!_mesh || filter->sharedMesh() != _mesh)) {
        _mesh = std::make_shared<eng::Mesh>(subTextureName + objectName());
        filter->SetMesh(_mesh);
        updatePosition = updateColor = updateUVs = true;
        _mesh->SetVertices(std::vector<eng::Vector3>(_vertices.begin(), _vertices.end()));
        _mesh->SetTriangles({0, 1, 2, 2, 1, 3});
    }
    eng::Mesh* mesh = _meshFilter ? _mesh.get() : nullptr;
    if (updatePosition) {
        const float w = _quadSize.x * 0.5f, h = _quadSize.y * 0.5f;
        // The quad is centred on the node's origin: a size of 100 x 40 puts the corners at x -50
        // and 50, y -20 and 20.
        _vertices = {eng::Vector3(-w, -h, 0.0f), eng::Vector3(w, -h, 0.0f), eng::Vector3(-w, h, 0.0f), eng::Vector3(w, h, 0.0f)};
        UILayout* layout = _layout.get();
        UICamera* root = layout ? layout->rootLayout() : nullptr;
        if (clampVertsToScreenPixels && root && subTexture()) {
            // Snapping happens in world space, so each corner goes out through the transform and
            // back. The result depends on where the node stands, not just on its size.
            for (eng::Vector3& v : _vertices)
                v = transform()->InverseTransformPoint(root->ClampWorldSpacePointToScreenPixels(transform()->TransformPoint(v)));
        }
        if (mesh) {
            mesh->SetVertices(std::vector<eng::Vector3>(_vertices.begin(), _vertices.end()));
            mesh->RecalculateBounds();
        }
    }
    if (updateColor) {
        _quadColor = WantedColor();
        _colors.fill(_quadColor);
        if (mesh) mesh->SetColors(std::vector<eng::Color>(_colors.begin(), _colors.end()));
        if (eng::MeshRenderer* r = _renderer.get()) r->SetEnabled(_quadColor.a > 0.0f);
    }
    if (updateUVs && subTexture()) {
        _uvs = QuadUVs(_subTexture->uvRect, rotateUVsInLandscape && OrientationOverrideManager::IsLandscape());
        if (mesh) mesh->SetUVs(std::vector<eng::Vector2>(_uvs.begin(), _uvs.end()));
        if (!customMaterial && atlas && atlas->atlasMaterial())
            if (eng::MeshRenderer* r = _renderer.get()) r->SetSharedMaterial(atlas->atlasMaterial());
    }
}

void UIImage::SetSize(eng::Vector2 size) {
    const eng::Vector2 d = size - _quadSize;
    // The squared distance is compared, so a change shorter than about 0.00001 units is ignored.
    if (d.x * d.x + d.y * d.y < kTolerance) return;
    _quadSize = size;
    UpdateMesh(true, false, false);
}

void UIImage::SetOpacity(float opacity) {
    if (opacity == _opacity) return;
    _opacity = opacity;
    UpdateMesh(false, true, false);
}

void UIImage::UpdateRect(UILayout& layout) {
    _layout = &layout;
    // Positions are redone even at an unchanged size, because a moved node snaps to different
    // pixels.
    UpdateMesh(true, false, false);
}

void UIImage::Update() {
    // This tests the colour last written to the mesh. UpdateMesh enables the renderer for an alpha
    // of 0.002, and this line turns it off at the next frame.
    if (eng::MeshRenderer* r = _renderer.get()) r->SetEnabled(_quadColor.a > kVisibleAlpha);
    if (ColourDistanceSquared(WantedColor(), _quadColor) >= kColourTolerance) UpdateMesh(false, true, false);
}

ENG_REGISTER_TYPE(UIImage);
