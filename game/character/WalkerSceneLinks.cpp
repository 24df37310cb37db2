#include "game/character/WalkerSceneLinks.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "game/character/BaseLocomotion.h"

namespace {

// Field writers want somewhere to send references; a bool needs none.
class NoReferences : public eng::SaveContext {
public:
    eng::Json RefTo(const eng::Object*, const eng::Component*) override { return nullptr; }
};

} // namespace

bool WalkerSceneLinks::IsOfType(const eng::Component* component, const char* typeName) {
    const eng::TypeInfo* wanted = eng::TypeRegistry::Find(typeName);
    const eng::TypeInfo* own = component ? component->typeInfo() : nullptr;
    return wanted && own && own->IsA(*wanted);
}

bool WalkerSceneLinks::IsCrow(const BaseLocomotion* walker) { return IsOfType(walker, "AIController"); }

bool WalkerSceneLinks::IsTotem(const BaseLocomotion* walker) { return IsOfType(walker, "TotemPole"); }

bool WalkerSceneLinks::TotemIsHigherThanCube(const BaseLocomotion*) { return false; }

bool WalkerSceneLinks::ReadBool(const eng::Component* component, const char* field, bool fallback) {
    const eng::TypeInfo* type = component ? component->typeInfo() : nullptr;
    if (!type) return fallback;
    const eng::TypeInfo* owner = nullptr;
    const eng::FieldInfo* info = type->FindField(field, &owner);
    if (!info || !owner || !owner->fromComponent) return fallback;
    NoReferences ctx;
    const eng::Json value = info->write(owner->fromComponent(const_cast<eng::Component*>(component)), ctx);
    return value.is_boolean() ? value.get<bool>() : fallback;
}

bool WalkerSceneLinks::RunTarget(eng::Component* component, const char* target) {
    const eng::TypeInfo* type = component ? component->typeInfo() : nullptr;
    const eng::TargetInfo* info = type ? type->FindTarget(target) : nullptr;
    if (!info) return false;
    info->invoke(component);
    return true;
}
