#pragma once
// Resources found by name under assets/resources (text tables, settings
// assets, clips, ...) and stored object templates under assets/templates.
// A resource's name is its path below the folder without the extensions
// ("clips/Walk" for clips/Walk.clip.json); a unique file name alone works too.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/reflect/TypeRegistry.h"

namespace eng {

// How a type of resource is read from its file. Specialise for new kinds.
template <class T>
struct ResourceTraits {
    // static std::shared_ptr<T> Load(const std::filesystem::path& file, const std::string& name);
    static constexpr bool fromTemplates = false;
};

struct TextAsset {
    std::string name;
    std::string text;
};

struct JsonAsset {
    std::string name;
    Json json;
};

// A stored object to instantiate.
struct Template {
    std::string name;
    Json json;
};

template <>
struct ResourceTraits<TextAsset> {
    static std::shared_ptr<TextAsset> Load(const std::filesystem::path& file, const std::string& name);
    static constexpr bool fromTemplates = false;
};
template <>
struct ResourceTraits<JsonAsset> {
    static std::shared_ptr<JsonAsset> Load(const std::filesystem::path& file, const std::string& name);
    static constexpr bool fromTemplates = false;
};
template <>
struct ResourceTraits<Template> {
    static std::shared_ptr<Template> Load(const std::filesystem::path& file, const std::string& name);
    static constexpr bool fromTemplates = true;
};

class Resources {
public:
    // The file of a resource (or template) by name.
    static std::optional<std::filesystem::path> Locate(std::string_view name, bool templates = false);

    // Loads (once) and returns a resource; null and a logged error when there is none.
    template <class T>
    static std::shared_ptr<const T> Load(std::string_view name) {
        auto file = Locate(name, ResourceTraits<T>::fromTemplates);
        if (!file) {
            NotFound(name);
            return nullptr;
        }
        // Cached by file, so every name of one file gives the same resource.
        auto key = std::type_index(typeid(T));
        if (auto cached = Cached(key, file->string())) return std::static_pointer_cast<const T>(cached);
        std::shared_ptr<T> loaded = ResourceTraits<T>::Load(*file, std::string(name));
        if (loaded) Store(key, file->string(), loaded);
        return loaded;
    }

    // Forgets cached resources nothing else holds ("unload unused assets").
    static void UnloadUnused();
    static void Reset();

private:
    static std::shared_ptr<const void> Cached(std::type_index type, std::string_view name);
    static void Store(std::type_index type, std::string_view name, std::shared_ptr<const void> value);
    static void NotFound(std::string_view name);
};

// A scene field that names a resource: {"asset": "name"}.
template <class T>
class Asset {
public:
    Asset() = default;
    Asset(std::string name, std::shared_ptr<const T> value) : _name(std::move(name)), _value(std::move(value)) {}
    const T* get() const { return _value.get(); }
    const T* operator->() const { return _value.get(); }
    const T& operator*() const { return *_value; }
    explicit operator bool() const { return _value != nullptr; }
    const std::string& name() const { return _name; }
    const std::shared_ptr<const T>& shared() const { return _value; }
    static Asset Load(std::string_view name) { return Asset(std::string(name), Resources::Load<T>(name)); }

private:
    std::string _name;
    std::shared_ptr<const T> _value;
};

} // namespace eng
