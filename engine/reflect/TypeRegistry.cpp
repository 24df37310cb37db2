/*
 * Holds the program's one table of registered types and answers lookups by name or C++ type. Add
 * only queues a function; Find and All first call Settle, which runs the queue, lets each function
 * Declare and fill its entry, and then links bases. Since a lookup can therefore change the shared
 * tables and nothing here locks, calls from several threads need ordering from outside.
 */
#include "engine/reflect/TypeRegistry.h"

#include <map>
#include <unordered_map>

#include "engine/core/Log.h"

namespace eng {

namespace {
struct RegistryData {
    std::vector<std::function<void()>> pending;
    // Owns the entries. Each is allocated separately, so the pointers in both maps and in base
    // stay valid as this vector grows.
    std::vector<std::unique_ptr<TypeInfo>> types;
    std::map<std::string, TypeInfo*, std::less<>> byName;
    std::unordered_map<std::type_index, TypeInfo*> byType;
};

RegistryData& Data() {
    static RegistryData d;
    return d;
}

void Settle() {
    auto& d = Data();
    if (d.pending.empty()) return;
    // The queue is emptied before anything runs, so a lookup made by a registration returns from
    // Settle at once instead of running the queue again. Anything added meanwhile waits for the
    // next lookup.
    auto pending = std::move(d.pending);
    d.pending.clear();
    for (auto& r : pending) r();
    // Linking waits until the whole batch has run, so a derived type may register before its base.
    // An unregistered base is logged and left null, which ends the chain there.
    for (auto& t : d.types) {
        if (t->baseType && !t->base) {
            auto it = d.byType.find(*t->baseType);
            if (it == d.byType.end()) Log::Error("Type '" + t->name + "' names a base that is not registered");
            else t->base = it->second;
        }
    }
}
} // namespace

// Compares addresses, which works because a registered type has a single entry. A type counts as
// its own kind.
bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

// The nearest declaration wins, so a derived field hides a base field of the same name.
const FieldInfo* TypeInfo::FindField(std::string_view n, const TypeInfo** owner) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (auto& f : t->fields)
            if (f.name == n) {
                if (owner) *owner = t;
                return &f;
            }
    return nullptr;
}

const TargetInfo* TypeInfo::FindTarget(std::string_view n) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (auto& f : t->targets)
            if (f.name == n) return &f;
    return nullptr;
}

const MessageInfo* TypeInfo::FindMessage(std::string_view n) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (auto& f : t->messages)
            if (f.name == n) return &f;
    return nullptr;
}

const AnimatableInfo* TypeInfo::FindAnimatable(std::string_view n, const TypeInfo** owner) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (auto& f : t->animatables)
            if (f.name == n) {
                if (owner) *owner = t;
                return &f;
            }
    return nullptr;
}

std::vector<std::pair<const TypeInfo*, const FieldInfo*>> TypeInfo::AllFields() const {
    std::vector<const TypeInfo*> chain;
    // Inserting at the front reverses the walk: for C derived from B derived from A, the chain
    // becomes A, B, C.
    for (const TypeInfo* t = this; t; t = t->base) chain.insert(chain.begin(), t);
    std::vector<std::pair<const TypeInfo*, const FieldInfo*>> out;
    for (auto* t : chain)
        for (auto& f : t->fields) out.emplace_back(t, &f);
    return out;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    Settle();
    auto& d = Data();
    auto it = d.byName.find(name);
    return it == d.byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
    Settle();
    auto& d = Data();
    auto it = d.byType.find(type);
    return it == d.byType.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    Settle();
    std::vector<const TypeInfo*> out;
    for (auto& t : Data().types) out.push_back(t.get());
    return out;
}

void TypeRegistry::Add(std::function<void()> registration) { Data().pending.push_back(std::move(registration)); }

// Must not call Settle, since it runs from inside it. A name already taken logs an error and
// returns the existing entry.
TypeInfo& TypeRegistry::Declare(std::string name, std::type_index type) {
    auto& d = Data();
    if (auto it = d.byName.find(name); it != d.byName.end()) {
        Log::Error("Type '" + name + "' registered twice");
        return *it->second;
    }
    auto info = std::make_unique<TypeInfo>();
    info->name = std::move(name);
    info->type = type;
    TypeInfo* raw = info.get();
    d.types.push_back(std::move(info));
    // Uses raw->name because the name parameter has been moved from.
    d.byName[raw->name] = raw;
    d.byType[type] = raw;
    return *raw;
}

} // namespace eng
