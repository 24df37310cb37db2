#pragma once
// An atlas the UI's images cut their quads from: the description "UI/" +
// resourceName (its "2x" variant on dense screens and in landscape, when
// there is one), the texture of the same name and the material "UI/" +
// resourceName + "_mat". Loads when it wakes, at most once until Clear.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/scene/Behaviour.h"
#include "game/ui/TextureAtlas.h"

namespace eng { template <class T> class TypeBuilder; }

class UITextureAtlas : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<UITextureAtlas>& t);

    std::string resourceName;
    eng::Ref<UITextureAtlas> referenceAtlas;

    void Awake() override;
    void Load();
    void Clear();

    const TextureAtlas& atlas() const { return *_atlas; }
    const std::string& atlasMetadata() const { return _atlasMetadataName; }
    const std::shared_ptr<eng::Material>& atlasMaterial() const { return _atlasMaterial; }

    // Whether the double-resolution description is the one to try first.
    static bool WantsDoubleResolution();
    // The file of a UI resource with this extension, or none (logged) when
    // the name would leave the resource folder.
    static std::optional<std::filesystem::path> ResourceFile(const std::string& name, const char* extension);

private:
    std::shared_ptr<TextureAtlas> _atlas = std::make_shared<TextureAtlas>();
    std::string _atlasMetadataName;
    std::shared_ptr<eng::Material> _atlasMaterial;
    bool _loaded = false;
};
