#pragma once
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

private:
    friend class World;
    friend class GameObject;
    friend class Transform;
    void Adopt(std::unique_ptr<GameObject> go);
    std::unique_ptr<GameObject> Release(GameObject* go);
    void AddRoot(GameObject* go, int index = -1);
    void RemoveRoot(GameObject* go);

    std::string _name;
    std::vector<std::unique_ptr<GameObject>> _objects;
    std::vector<GameObject*> _roots;
};

} // namespace eng
