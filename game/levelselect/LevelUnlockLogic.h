#pragma once
// The level select's unlock logic.
#include "engine/scene/Behaviour.h"
#include "game/audio/IForcedEnding.h"

namespace eng { template <class T> class TypeBuilder; }

// For now only the request flag that the scene root raises when Zen,
// Rebuild or a windmill level ends, and the switch that opens the scene on
// the ending; the level select's sequences come later.
class LevelUnlockLogic : public eng::Behaviour, public IForcedEnding {
public:
    static void Reflect(eng::TypeBuilder<LevelUnlockLogic>& t);

    // The next ordinary arrival on the main level select plays the passage to
    // the world select (and clears it); the expansion hub only reads it.
    static inline bool doNormalToWorldSelectSequence = false;

    // The scene opens on the ending.
    bool forceShowEnding = false;
    bool forcesEnding() const override { return forceShowEnding; }
};
