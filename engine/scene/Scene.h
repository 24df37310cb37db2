#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class GameObject;

// A set of objects loaded together. Owns its objects; the roots are kept in
// file order, then creation order.
class Scene {
public:
    explicit Scene(std::string name) : _name(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return _name; }
    const std::vector<GameObject*>& roots() const { return _roots; }
    std::size_t objectCount() const { return _objects.size(); }
    bool isLoaded() const { return true; }

    // Goes up whenever scene order may have changed anywhere (roots or
    // children added, removed or reordered, a scene replaced), so lists kept
    // in scene order know when to sort again.
    static std::uint64_t hierarchyVersion() { return s_hierarchyVersion; }

private:
    friend class World;
    friend class GameObject;
    friend class Transform;
    static void HierarchyChanged() { ++s_hierarchyVersion; }
    static inline std::uint64_t s_hierarchyVersion = 1;

    void Adopt(std::unique_ptr<GameObject> go);
    std::unique_ptr<GameObject> Release(GameObject* go);
    void AddRoot(GameObject* go, int index = -1);
    void RemoveRoot(GameObject* go);

    std::string _name;
    std::vector<std::unique_ptr<GameObject>> _objects;
    std::vector<GameObject*> _roots;
};

} // namespace eng
