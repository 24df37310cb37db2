#pragma once
// The registry through which level data reaches code: component types by
// name with their base chain, serialised fields, action targets, one-text
// messages and animatable float fields. Records (plain structs) use the same
// field declarations for JSON.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/routine/Routine.h"

namespace eng {

using Json = nlohmann::ordered_json;

class Component;
class Object;

// Thrown by field readers; the loader reports it with the file and object.
struct LoadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What field readers need from the loader: deferred reference resolution.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    // Runs after every object of the file exists (references).
    virtual void Defer(std::function<void()> fn) = 0;
    // The object with this id in the file (or, in a copy, the copied object), or null.
    virtual Object* ObjectById(long long id) = 0;
    // Unknown field names are errors in level data; stored records skip them.
    virtual bool strict() const { return true; }
};

// What field writers need when copying or storing objects.
class SaveContext {
public:
    virtual ~SaveContext() = default;
    virtual Json RefTo(const Object* target, const Component* asComponent) = 0;
};

struct FieldInfo {
    std::string name;
    std::function<void(void* self, const Json& value, LoadContext& ctx)> read;
    std::function<Json(const void* self, SaveContext& ctx)> write;
    // The field's own type and where it lives in an object of the declaring
    // type, for code that reads a field by name every frame.
    std::type_index valueType = typeid(void);
    std::function<const void*(const void* self)> address;

    // The field of `self` when it holds a V, else null.
    template <class V> const V* Get(const void* self) const {
        return address && valueType == std::type_index(typeid(V)) ? static_cast<const V*>(address(self)) : nullptr;
    }
};

struct TargetInfo {
    std::string name;
    bool returnsRoutine = false;
    // Calls the method; a routine-returning one gives its routine.
    std::function<std::optional<Routine>(Component* self)> invoke;
};

struct MessageInfo {
    std::string name;
    std::function<void(Component* self, const std::string& argument)> invoke;
};

struct AnimatableInfo {
    std::string name;
    std::function<float*(Component* self)> access;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::optional<std::type_index> baseType;
    const TypeInfo* base = nullptr;     // resolved once every type is registered
    bool isComponent = false;
    std::function<std::unique_ptr<Component>()> create;    // empty for abstract types and records
    std::function<void*(Component*)> fromComponent;         // Component* to this type's own pointer
    std::vector<FieldInfo> fields;
    std::vector<TargetInfo> targets;
    std::vector<MessageInfo> messages;
    std::vector<AnimatableInfo> animatables;

    bool IsA(const TypeInfo& other) const;
    // Searches this type, then its bases. `owner` receives the declaring type.
    const FieldInfo* FindField(std::string_view n, const TypeInfo** owner = nullptr) const;
    const TargetInfo* FindTarget(std::string_view n) const;
    const MessageInfo* FindMessage(std::string_view n) const;
    const AnimatableInfo* FindAnimatable(std::string_view n, const TypeInfo** owner = nullptr) const;
    // Every field of the type and its bases, bases first.
    std::vector<std::pair<const TypeInfo*, const FieldInfo*>> AllFields() const;
};

class TypeRegistry {
public:
    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Find(std::type_index type);
    template <class T> static const TypeInfo* Of() { return Find(std::type_index(typeid(T))); }
    static std::vector<const TypeInfo*> All();

    // Used by the registration macros: the builder runs on first lookup, when
    // every static registration has been made.
    static void Add(std::function<void()> registration);
    static TypeInfo& Declare(std::string name, std::type_index type);
};

} // namespace eng
