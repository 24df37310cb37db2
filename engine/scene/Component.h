#pragma once
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace eng {

class GameObject;
class Transform;
struct TypeInfo;

// Something attached to a game object. Owned by its object.
class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return _gameObject; }
    Transform* transform() const;
    // The object's name (components share their object's name).
    const std::string& objectName() const;
    // Registered type name, or the C++ name for types that are not registered.
    std::string TypeName() const;
    const TypeInfo* typeInfo() const;

    // Called once the component's stored fields were applied, before awake.
    virtual void OnAfterDeserialize() {}

    template <class T> T* GetComponent() const;

private:
    friend class GameObject;
    friend class World;
    GameObject* _gameObject = nullptr;
};

} // namespace eng
