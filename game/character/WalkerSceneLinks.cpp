#include "game/character/WalkerSceneLinks.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "game/character/BaseLocomotion.h"

namespace {

// The walkers ask these every frame, so each name is resolved once. Types
// register from static initialisers, before any walker runs, so an answer,
// none included, holds for the whole run.
const eng::TypeInfo* TypeNamed(const char* name) {
    struct Known {
        std::string name;
        const eng::TypeInfo* type;
    };
    static std::vector<Known> known; // a handful of names, all from code
    for (const Known& k : known)
        if (k.name == name) return k.type;
    known.push_back({name, eng::TypeRegistry::Find(name)});
    return known.back().type;
}

// A bool field of a type found by name: the declaring type (for its own
// pointer into the component) and the field; null when there is none.
struct BoolField {
    const eng::TypeInfo* owner = nullptr;
    const eng::FieldInfo* info = nullptr;
};

BoolField BoolFieldNamed(const eng::TypeInfo& type, const char* field) {
    struct Known {
        std::string field;
        BoolField found;
    };
    static std::unordered_map<const eng::TypeInfo*, std::vector<Known>> byType;
    std::vector<Known>& fields = byType[&type];
    for (const Known& k : fields)
        if (k.field == field) return k.found;
    BoolField found;
    const eng::TypeInfo* owner = nullptr;
    const eng::FieldInfo* info = type.FindField(field, &owner);
    if (info && owner && owner->fromComponent && info->valueType == std::type_index(typeid(bool))) found = {owner, info};
    fields.push_back({field, found});
    return found;
}

} // namespace

bool WalkerSceneLinks::IsOfType(const eng::Component* component, const char* typeName) {
    const eng::TypeInfo* own = component ? component->typeInfo() : nullptr;
    if (!own) return false;
    const eng::TypeInfo* wanted = TypeNamed(typeName);
    return wanted && own->IsA(*wanted);
}

bool WalkerSceneLinks::IsCrow(const BaseLocomotion* walker) { return IsOfType(walker, "AIController"); }

bool WalkerSceneLinks::IsTotem(const BaseLocomotion* walker) { return IsOfType(walker, "TotemPole"); }

bool WalkerSceneLinks::TotemIsHigherThanCube(const BaseLocomotion* totem) {
    return totem && totemHigherThanCube && totemHigherThanCube(totem);
}

bool WalkerSceneLinks::ReadBool(const eng::Component* component, const char* field, bool fallback) {
    const eng::TypeInfo* type = component ? component->typeInfo() : nullptr;
    if (!type) return fallback;
    const BoolField found = BoolFieldNamed(*type, field);
    if (!found.info) return fallback;
    const void* self = found.owner->fromComponent(const_cast<eng::Component*>(component));
    const bool* value = found.info->Get<bool>(self);
    return value ? *value : fallback;
}

bool WalkerSceneLinks::RunTarget(eng::Component* component, const char* target) {
    const eng::TypeInfo* type = component ? component->typeInfo() : nullptr;
    const eng::TargetInfo* info = type ? type->FindTarget(target) : nullptr;
    if (!info) return false;
    info->invoke(component);
    return true;
}
