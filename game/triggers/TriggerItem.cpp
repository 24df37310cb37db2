/*
 * Registers the trigger base type, which reflects no fields of its own.
 */
#include "game/triggers/TriggerItem.h"

#include "engine/scene/Reflect.h"

void TriggerItem::Reflect(eng::TypeBuilder<TriggerItem>& t) { t.Base<eng::Behaviour>(); }

ENG_REGISTER_TYPE(TriggerItem);
