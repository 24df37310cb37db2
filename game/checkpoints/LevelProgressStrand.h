#pragma once
// One independent line of progress through a level: its checkpoints in the
// order the player reaches them.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "game/checkpoints/Checkpoint.h"

namespace eng { template <class T> class TypeBuilder; }

class LevelProgressStrand : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<LevelProgressStrand>& t);

    std::vector<eng::Ref<Checkpoint>> checkpoints;

    // The last of the unbroken run of reached checkpoints from the first;
    // null when the first is not reached. A reached checkpoint after an
    // unreached one does not count.
    Checkpoint* GetCurrentCheckpoint() const;
    // The checkpoint just before the current one; null when there is none.
    Checkpoint* GetLastCheckpoint() const;
    // Triggers every checkpoint from the first up to and including this one,
    // in order; nothing when it is not in this strand.
    void FastForwardToCheckpoint(Checkpoint* checkpoint);
    bool Contains(const Checkpoint* checkpoint) const;
    std::vector<Checkpoint*> GetCheckpoints() const;
};
