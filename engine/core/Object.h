#pragma once
// Base of every scene object and component: a name, an instance id, and the
// anchor that weak handles (Ref<T>) watch to learn that the object is gone.
#include <memory>
#include <string>

namespace eng {

struct ObjectAnchor {
    bool alive = true;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return _name; }
    virtual void SetName(std::string name) { _name = std::move(name); }

    int GetInstanceID() const { return _instanceId; }
    // True once the object has been destroyed (handles read null then).
    bool IsDestroyed() const { return !_anchor->alive; }
    const std::shared_ptr<ObjectAnchor>& anchor() const { return _anchor; }

    // The live object with this instance id, or null.
    static Object* FindByInstanceId(int id);

protected:
    // Called when destruction begins: every handle to the object reads null from now on.
    void MarkDestroyed() { _anchor->alive = false; }

private:
    std::string _name;
    int _instanceId;
    std::shared_ptr<ObjectAnchor> _anchor;
};

} // namespace eng
