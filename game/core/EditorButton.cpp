/*
 * Registers both button fields with the type builder, tying each name to its member.
 */
#include "game/core/EditorButton.h"

#include "engine/reflect/TypeBuilder.h"

namespace CorvaneCommon {

void EditorButton::Reflect(eng::TypeBuilder<EditorButton>& t) {
    t.Field("method", &EditorButton::method).Field("runtimeOnly", &EditorButton::runtimeOnly);
}

} // namespace CorvaneCommon
