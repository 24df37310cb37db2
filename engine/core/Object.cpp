/*
 * Gives each object the next integer id and keeps a map from id to live pointer, without owning
 * the object. Ids start at 1, so 0 can stand for no object.
 */
#include "engine/core/Object.h"

#include <unordered_map>

namespace eng {
namespace {
std::unordered_map<int, Object*>& Live() {
    static std::unordered_map<int, Object*> live;
    return live;
}
int s_nextId = 1;
} // namespace

Object::Object() : _instanceId(s_nextId++), _anchor(std::make_shared<ObjectAnchor>()) {
    Live()[_instanceId] = this;
}

Object::~Object() {
    // Handles share the anchor and may outlive the object, so they read this flag and not the
    // freed memory.
    _anchor->alive = false;
    Live().erase(_instanceId);
}

Object* Object::FindByInstanceId(int id) {
    auto it = Live().find(id);
    return it == Live().end() ? nullptr : it->second;
}

} // namespace eng
