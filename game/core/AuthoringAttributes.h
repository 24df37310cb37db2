#pragma once
// Annotations the authoring editor reads off fields. At run time they only
// keep what they were made with; nothing reads them.
#include <string>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

struct BitMaskFieldAttribute {
    explicit BitMaskFieldAttribute(std::type_index t) : type(t) {}
    std::type_index type;
};

struct CustomListAttribute {
    explicit CustomListAttribute(std::type_index t) : type(t) {}
    std::type_index type;
};

struct SceneStringInspector {};

struct HideInNormalInspector {
    HideInNormalInspector() = default;
    HideInNormalInspector(std::string property, std::vector<int> values)
        : propertyName(std::move(property)), intValues(std::move(values)) {}
    std::string propertyName;
    std::vector<int> intValues;
};

namespace CorvaneCommon {

struct SpritePreviewAttribute {};
struct Texture2DPreviewAttribute {};

// Creating or replacing an asset file is an editor operation; in the game it does nothing.
class AssetUtilities {
public:
    template <class T>
    static T* CreateOrReplaceAsset(T* /*asset*/, const std::string& /*path*/) { return nullptr; }
};

} // namespace CorvaneCommon
