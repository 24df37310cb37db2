#pragma once
// Everything a component's source file needs to declare its names:
// TypeBuilder, the field codecs, and the codecs of references to objects and
// components ({"ref": id}, {"ref": id, "component": "Type"}) and of
// resources ({"asset": "name"}).
#include <string>
#include <type_traits>

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"

namespace eng {

namespace refs {
// The object a reference names: a game object by file id, or a live object by instance id.
Object* Lookup(const Json& j, LoadContext& ctx);
// The nth component of the named registered type on the object, or null.
Component* NamedComponent(GameObject* go, const std::string& typeName, int index);
[[noreturn]] void Unresolved(const Json& j, const char* wanted);
} // namespace refs

template <class T>
struct FieldCodec<Ref<T>> {
    static T* Resolve(Object* o, const std::string& component, int index) {
        if constexpr (std::is_same_v<T, GameObject> || std::is_same_v<T, Object>) {
            if (auto* c = dynamic_cast<Component*>(o); c && std::is_same_v<T, GameObject>) return c->gameObject();
            return dynamic_cast<T*>(o);
        } else {
            GameObject* go = dynamic_cast<GameObject*>(o);
            if (!go) return dynamic_cast<T*>(o); // a component named by instance id
            if (!component.empty()) return dynamic_cast<T*>(refs::NamedComponent(go, component, index));
            if constexpr (std::is_same_v<T, Transform>) return go->transform();
            return go->GetComponent<T>();
        }
    }

    static void Read(const Json& j, Ref<T>& v, LoadContext& ctx) {
        if (j.is_null()) {
            v = nullptr;
            return;
        }
        if (!j.is_object() || (!j.contains("ref") && !j.contains("instance")))
            codec::Fail("a reference {\"ref\": id} or null", j);
        // Checked now, while the error can still name the field.
        std::string component;
        if (j.contains("component")) {
            if (!j["component"].is_string()) codec::Fail("a component type name", j["component"]);
            component = j["component"].template get<std::string>();
        }
        int index = 0;
        if (j.contains("index")) {
            index = codec::WholeNumber<int>(j["index"]);
            if (index < 0) codec::Fail("a component index of at least 0", j["index"]);
        }
        Ref<T>* slot = &v;
        Json copy = j;
        ctx.Defer([slot, copy, component, index, &ctx] {
            Object* o = refs::Lookup(copy, ctx);
            T* target = o ? Resolve(o, component, index) : nullptr;
            if (!target) refs::Unresolved(copy, typeid(T).name());
            *slot = target;
        });
    }

    static Json Write(const Ref<T>& v, SaveContext& ctx) {
        T* p = v.get();
        if (!p) return nullptr;
        if constexpr (std::is_base_of_v<GameObject, T>) {
            return ctx.RefTo(p, nullptr);
        } else {
            auto* c = dynamic_cast<Component*>(p);
            if (!c) return ctx.RefTo(dynamic_cast<Object*>(p), nullptr);
            return ctx.RefTo(c->gameObject(), c);
        }
    }
};

template <class T>
struct FieldCodec<Asset<T>> {
    static void Read(const Json& j, Asset<T>& v, LoadContext&) {
        if (j.is_null()) {
            v = Asset<T>();
            return;
        }
        if (!j.is_object() || !j.contains("asset") || !j["asset"].is_string()) codec::Fail("a resource {\"asset\": name}", j);
        std::string name = j["asset"].get<std::string>();
        auto loaded = Resources::Load<T>(name);
        if (!loaded) throw LoadError("unknown resource \"" + name + "\"");
        v = Asset<T>(name, loaded);
    }
    static Json Write(const Asset<T>& v, SaveContext&) {
        if (v.name().empty()) return nullptr;
        Json out = Json::object();
        out["asset"] = v.name();
        return out;
    }
};

} // namespace eng
