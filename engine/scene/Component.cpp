/*
 * Answers a component's questions about its game object and its registered type. The object link
 * starts out null, so the object lookups fall back to null or an empty name. Type lookups go by
 * the dynamic type, so a derived component reports itself.
 */
#include "engine/scene/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"

namespace eng {

Component::~Component() = default;

Transform* Component::transform() const { return _gameObject ? _gameObject->transform() : nullptr; }

const std::string& Component::objectName() const {
    static const std::string none;
    return _gameObject ? _gameObject->name() : none;
}

const TypeInfo* Component::typeInfo() const { return TypeRegistry::Find(std::type_index(typeid(*this))); }

std::string Component::TypeName() const {
    if (auto t = typeInfo()) return t->name;
    int status = 0;
    char* d = abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status);
    std::string out = (status == 0 && d) ? d : typeid(*this).name();
    std::free(d);
    // Keeps what follows the last "::", so an unregistered game::Door is reported as "Door".
    auto colon = out.rfind("::");
    return colon == std::string::npos ? out : out.substr(colon + 2);
}

} // namespace eng
