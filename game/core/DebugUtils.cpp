/*
 * Both assertion overloads take their arguments and return without checking them.
 */
#include "game/core/DebugUtils.h"

void DebugUtils::DebugAssert(bool) {}
void DebugUtils::DebugAssert(bool, const eng::GameObject*) {}
