/*
 * Compares owning objects at Start: this one stays when no dispatcher is current or when the
 * current one sits on the same object.
 */
#include "game/core/RemoveExtraEventSystem.h"

#include "engine/input/EventSystem.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"

void RemoveExtraEventSystem::Start() {
    eng::EventSystem* current = eng::EventSystem::current();
    if (current && current->gameObject() != gameObject()) eng::Destroy(gameObject());
}

void RemoveExtraEventSystem::Reflect(eng::TypeBuilder<RemoveExtraEventSystem>& t) { t.Base<eng::Behaviour>(); }
ENG_REGISTER_TYPE(RemoveExtraEventSystem);
