// The runtime's own component types, so level data can name them.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Reflect.h"

namespace eng {

// Behaviour names this struct as a friend, which is what lets its function take the address of the
// private _enabled field.
struct BuiltinReflect {
    static void Component_(TypeBuilder<Component>&) {}
    static void Behaviour_(TypeBuilder<Behaviour>& t) { t.Base<Component>().Field("enabled", &Behaviour::_enabled); }
    static void Transform_(TypeBuilder<Transform>& t) { t.Base<Component>(); }
};

namespace {
template <class T, void (*R)(TypeBuilder<T>&)>
struct Builtin {
    explicit Builtin(const char* name) {
        // Only the pointer is captured, so name has to outlive the registered function; the string
        // literals below do.
        TypeRegistry::Add([name] {
            TypeInfo& info = TypeRegistry::Declare(name, std::type_index(typeid(T)));
            info.isComponent = true;
            // The cast to T* comes before the conversion to void*, so the pointer can be read back
            // as a T* even where the Component base sits at another address.
            info.fromComponent = [](Component* c) -> void* { return static_cast<T*>(c); };
            TypeBuilder<T> b(info);
            R(b);
        });
    }
};
const Builtin<Component, &BuiltinReflect::Component_> s_component("Component");
const Builtin<Behaviour, &BuiltinReflect::Behaviour_> s_behaviour("Behaviour");
const Builtin<Transform, &BuiltinReflect::Transform_> s_transform("Transform");
} // namespace

} // namespace eng
