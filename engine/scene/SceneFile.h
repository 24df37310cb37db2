#pragma once
// Scene files, templates and copies of live objects.
//
// A scene file is {"objects": [object, ...]}; a template file is
// {"object": object}. An object: "id" (unique in the file), "name", "layer"
// (name or number), "tag", "active", "position", "rotation" (Euler degrees),
// "scale", "components" ([{"type": "T", field: value, ...}], or
// {"component": "T", ...} for a type with a field called "type"), "children";
// or {"template": "Name", ...} to place a stored template there with the
// object's own name, active flag and transform values over it.
#include <filesystem>
#include <string>

#include "engine/reflect/TypeRegistry.h"

namespace eng {

class GameObject;
class Scene;
class Transform;
struct Template;

class SceneFile {
public:
    // Builds the objects of a scene file's JSON into the scene. On failure
    // logs one error naming the file, the object and the name, removes what
    // it made, and returns false.
    static bool Build(const Json& file, Scene& scene, const std::string& fileName);
    // Reads and builds a scene file (SceneManager says which file a name loads).
    static bool BuildFromFile(const std::filesystem::path& path, Scene& scene);

    // Instantiates a template (or a live object, references inside it
    // remapped to the copy) under the parent, or at the root of the active scene.
    static GameObject* Instantiate(const Template& tmpl, Transform* parent = nullptr);
    static GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);

    // A live object and its descendants as JSON (references outside it by instance id).
    static Json Serialize(const GameObject& root);
};

} // namespace eng
