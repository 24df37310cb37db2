/*
 * Describes the component to reflection: its Behaviour base and the errorVisual field.
 */
#include "game/core/ErrorNotification.h"

#include "engine/scene/Reflect.h"

void ErrorNotification::Reflect(eng::TypeBuilder<ErrorNotification>& t) {
    t.Base<eng::Behaviour>().Field("errorVisual", &ErrorNotification::errorVisual);
}
ENG_REGISTER_TYPE(ErrorNotification);
