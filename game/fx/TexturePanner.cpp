/*
 * Start settles which material is panned and where its offset begins, and Update then advances
 * that offset and writes it back. Both Start and SetPanMat refresh the flag that Update relies on,
 * so a change of textureName after start takes another SetPanMat call to be noticed.
 */
#include "game/fx/TexturePanner.h"

#include <utility>

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/time/Time.h"
#include "game/core/D.h"
#include "game/fx/MaterialInstantiator.h"

void TexturePanner::Reflect(eng::TypeBuilder<TexturePanner>& t) {
    t.Base<eng::Behaviour>()
        .Field("renderers", &TexturePanner::renderers)
        .Field("panSpeed", &TexturePanner::panSpeed)
        .Field("offset", &TexturePanner::offset)
        .Field("panMaterial", &TexturePanner::panMaterial)
        .Field("materialIndex", &TexturePanner::materialIndex)
        .Field("textureName", &TexturePanner::textureName)
        .Field("matInst", &TexturePanner::matInst);
}

void TexturePanner::SetPanMat(std::shared_ptr<eng::Material> material) {
    // The running offset is kept, so a material swapped in after start continues the scroll from
    // there.
    panMaterial = std::move(material);
    _containsTextureProp = panMaterial && panMaterial->HasTexture(textureName);
}

void TexturePanner::Start() {
    if (renderers.empty())
        if (auto* own = GetComponent<eng::Renderer>()) renderers.emplace_back(own);

    if (MaterialInstantiator* inst = matInst.get()) {
        // The copy wins; the renderer is left alone so that it keeps showing
        // that copy rather than a private clone of it.
        panMaterial = inst->instantiatedMaterial();
    } else if (!panMaterial) {
        // Only the first entry is consulted; later renderers are not tried when it is null.
        eng::Renderer* first = renderers.empty() ? nullptr : renderers.front().get();
        if (!first) {
            D::Error("TexturePanner: no material to pan and no renderer to take it from", gameObject());
        } else {
            std::vector<std::shared_ptr<eng::Material>> own = first->materials();
            // The sign is tested before the index is cast to an unsigned type, where -1 would
            // become a huge number.
            if (materialIndex < 0 || materialIndex >= static_cast<int>(own.size()))
                D::Error("TexturePanner: material index", materialIndex, "is outside the renderer's",
                         static_cast<int>(own.size()), "materials", gameObject());
            else
                panMaterial = own[static_cast<std::size_t>(materialIndex)];
        }
    }

    _containsTextureProp = panMaterial && panMaterial->HasTexture(textureName);
    // Panning continues from the material's own offset, replacing any scene value: 0.25 at speed
    // 0.5 is 0.26 after 0.02 seconds.
    if (_containsTextureProp) offset = panMaterial->GetTextureOffset(textureName);
}

void TexturePanner::Update() {
    if (!panMaterial || !_containsTextureProp) return;
    offset += panSpeed * eng::Time::deltaTime();
    panMaterial->SetTextureOffset(textureName, offset);
}

ENG_REGISTER_TYPE(TexturePanner);
