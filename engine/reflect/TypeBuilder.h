/*
 * Turns the member pointers named in a type's Reflect into type-erased functions stored in a
 * TypeInfo, so that data can reach fields and methods by name. Components get there through
 * TypeRegistration, which queues the work until the registry's first lookup, and records through
 * RecordType, which builds a private table on first use. The stored functions cast back to T
 * without a check, so they must be given an object that really is a T.
 */
#pragma once
// Declaring a type's names once, in its static Reflect(TypeBuilder<T>&):
//
//   void MyPiece::Reflect(TypeBuilder<MyPiece>& t) {
//       t.Base<Behaviour>()
//        .Field("speed", &MyPiece::speed)
//        .Target("Open", &MyPiece::Open)          // Routine Open() or void Open()
//        .Message("OnEvent", &MyPiece::OnEvent)   // void OnEvent(const std::string&)
//        .Animatable("blend", &MyPiece::blend);   // float field driven by clips
//   }
//   ENG_REGISTER_TYPE(MyPiece);
#include <memory>
#include <type_traits>

#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/TypeRegistry.h"

namespace eng {

class Component;

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : _info(info) {}
    TypeInfo& info() { return _info; }

    // Stores only the base's type, because the base may not be registered yet; the registry turns
    // it into a pointer once its queue has run.
    template <class B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>, "a base must be a base class");
        _info.baseType = std::type_index(typeid(B));
        return *this;
    }

    // V is deduced from the member and selects the FieldCodec at compile time, so a field type
    // without one stops the build. The type and address are kept as well for FieldInfo::Get, which
    // returns null when asked for another type.
    template <class V>
    TypeBuilder& Field(const char* name, V T::*member) {
        _info.fields.push_back(FieldInfo{
            name,
            [member](void* self, const Json& j, LoadContext& ctx) {
                FieldCodec<V>::Read(j, static_cast<T*>(self)->*member, ctx);
            },
            [member](const void* self, SaveContext& ctx) -> Json {
                return FieldCodec<V>::Write(static_cast<const T*>(self)->*member, ctx);
            },
            std::type_index(typeid(V)),
            [member](const void* self) -> const void* { return &(static_cast<const T*>(self)->*member); }});
        return *this;
    }

    // The method's return type picks the overload. This one hands the routine back to whoever
    // invoked the target; the void one below has finished its work on return and gives nullopt.
    TypeBuilder& Target(const char* name, Routine (T::*method)()) {
        _info.targets.push_back(TargetInfo{name, true, [method](Component* c) -> std::optional<Routine> {
                                               return (static_cast<T*>(c)->*method)();
                                           }});
        return *this;
    }

    TypeBuilder& Target(const char* name, void (T::*method)()) {
        _info.targets.push_back(TargetInfo{name, false, [method](Component* c) -> std::optional<Routine> {
                                               (static_cast<T*>(c)->*method)();
                                               return std::nullopt;
                                           }});
        return *this;
    }

    TypeBuilder& Message(const char* name, void (T::*method)(const std::string&)) {
        _info.messages.push_back(MessageInfo{name, [method](Component* c, const std::string& arg) {
                                                 (static_cast<T*>(c)->*method)(arg);
                                             }});
        return *this;
    }

    // Accepts the text and drops it, so callers invoke both kinds of message in the same way.
    TypeBuilder& Message(const char* name, void (T::*method)()) {
        _info.messages.push_back(
            MessageInfo{name, [method](Component* c, const std::string&) { (static_cast<T*>(c)->*method)(); }});
        return *this;
    }

    // Gives a pointer into the component itself, valid only while that component lives.
    TypeBuilder& Animatable(const char* name, float T::*member) {
        _info.animatables.push_back(AnimatableInfo{name, [member](Component* c) -> float* {
                                                       return &(static_cast<T*>(c)->*member);
                                                   }});
        return *this;
    }

private:
    // The TypeInfo must outlive the builder, but the stored functions capture only member
    // pointers, so the builder may be a temporary.
    TypeInfo& _info;
};

template <class R>
const TypeInfo& RecordType() {
    // Built once, and every call returns the same object. It stays out of the registry, so lookups
    // there do not find it through this call.
    static const TypeInfo info = [] {
        TypeInfo t;
        t.name = typeid(R).name();
        t.type = std::type_index(typeid(R));
        TypeBuilder<R> b(t);
        R::Reflect(b);
        return t;
    }();
    return info;
}

template <class T>
struct TypeRegistration {
    explicit TypeRegistration(const char* name) {
        // Only queues the work. The lambda keeps the bare pointer, so name must stay valid until
        // the first lookup, as a string literal does.
        TypeRegistry::Add([name] {
            TypeInfo& info = TypeRegistry::Declare(name, std::type_index(typeid(T)));
            info.isComponent = std::is_base_of_v<Component, T>;
            if constexpr (std::is_base_of_v<Component, T>) {
                // The cast adjusts the address when Component is not at the start of T. Field
                // functions take a void* to T, so a Component* must pass through here first.
                info.fromComponent = [](Component* c) -> void* { return static_cast<T*>(c); };
                // An abstract type, or one without a default constructor, leaves create empty, so
                // callers must test it before use.
                if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
                    info.create = [] { return std::unique_ptr<Component>(new T()); };
            }
            TypeBuilder<T> b(info);
            T::Reflect(b);
        });
    }
};

} // namespace eng

// Registers a type under its own name (or a given one) from its source file.
#define ENG_REGISTER_TYPE(T) static const ::eng::TypeRegistration<T> ENG_CONCAT(s_typeRegistration_, __LINE__)(#T)
// Lets the name used for lookup differ from the C++ name, so stored data can keep an old name
// after a class is renamed.
#define ENG_REGISTER_TYPE_AS(T, NAME) \
    static const ::eng::TypeRegistration<T> ENG_CONCAT(s_typeRegistration_, __LINE__)(NAME)
