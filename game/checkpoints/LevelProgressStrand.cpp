/*
 * Derives a strand's progress from the reached flags of its ordered checkpoints, and replays that
 * order on restore. It stores no position of its own, so the list order and the flags are the
 * whole state.
 */
#include "game/checkpoints/LevelProgressStrand.h"

#include "engine/scene/Reflect.h"

void LevelProgressStrand::Reflect(eng::TypeBuilder<LevelProgressStrand>& t) {
    t.Base<eng::Behaviour>().Field("checkpoints", &LevelProgressStrand::checkpoints);
}

Checkpoint* LevelProgressStrand::GetCurrentCheckpoint() const {
    Checkpoint* current = nullptr;
    for (const auto& c : checkpoints) {
        // An empty entry ends the run just as an unreached one does.
        if (!c || !c->IsReached()) break;
        current = c.get();
    }
    return current;
}

Checkpoint* LevelProgressStrand::GetLastCheckpoint() const {
    Checkpoint* current = GetCurrentCheckpoint();
    if (!current) return nullptr;
    Checkpoint* previous = nullptr;
    for (const auto& c : checkpoints) {
        // With C1 and C2 reached and C3 not, this returns C1; with only C1 reached, null.
        if (c.get() == current) return previous;
        previous = c.get();
    }
    return nullptr;
}

bool LevelProgressStrand::Contains(const Checkpoint* checkpoint) const {
    if (!checkpoint) return false;
    for (const auto& c : checkpoints)
        if (c.get() == checkpoint) return true;
    return false;
}

void LevelProgressStrand::FastForwardToCheckpoint(Checkpoint* checkpoint) {
    if (!Contains(checkpoint)) return;
    // Copied first: a startup action may change the list.
    for (Checkpoint* c : GetCheckpoints()) {
        // Checkpoints triggered earlier return at once, so replaying an overlapping run does not
        // repeat their actions.
        if (c) c->Trigger();
        if (c == checkpoint) break;
    }
}

std::vector<Checkpoint*> LevelProgressStrand::GetCheckpoints() const {
    std::vector<Checkpoint*> out;
    for (const auto& c : checkpoints) out.push_back(c.get());
    return out;
}

ENG_REGISTER_TYPE(LevelProgressStrand);
