/*
 * Passes one of the reflected cursor looks to the cursor service, which hands it to its renderer;
 * the entry is tested before the service, so a bad index returns silently while a missing service
 * logs a warning.
 */
#include "game/cursor/SwapCursor.h"

#include "engine/core/Log.h"
#include "engine/scene/Reflect.h"
#include "game/cursor/QLCursor.h"

void SwapCursor::Reflect(eng::TypeBuilder<SwapCursor>& t) {
    t.Base<eng::Behaviour>().Field("_cursors", &SwapCursor::_cursors);
}

void SwapCursor::Swap(int index) {
    if (index < 0 || index >= static_cast<int>(_cursors.size()) || !_cursors[index]) return;
    // In portrait no cursor registers; asking would only log the missing service.
    if (!Service<QLCursor>::IsValid()) {
        eng::Log::Warning("SwapCursor.Swap: no cursor service to swap the look of", this);
        return;
    }
    Service<QLCursor>::Instance()->ReInitialise(_cursors[index]);
}

ENG_REGISTER_TYPE(SwapCursor);
