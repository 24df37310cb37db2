#pragma once
// The in-level progress: one line of text, stored per player as
// "LastCheckpoint" with the level play time as "PlayTime", naming the level,
// the checkpoint just reached and the furthest checkpoint of every progress
// strand that has one:
//   Keep:C2:S1=C2:S2=D1
// or "NONE" when nothing is stored. When the level scene opens again,
// FastForwardLevel replays each strand up to its stored checkpoint (side
// strands first, in the order of the text, then the strand of the stored
// checkpoint) under fast-forward, so the pieces are where they were.
//
// Damage is logged, one error per fault. A strand part that cannot be read
// (no '=', a strand the scene lacks, a checkpoint outside the strand named
// with it) is ignored: that strand stays as it is, every other part is
// restored, and the stored text is kept until the next checkpoint passed
// replaces it. A text of fewer than three parts, or naming no level, starts
// the level from its default checkpoint, as does a text for another level
// (no damage, so no error). A checkpoint part that names no checkpoint, or
// one that no named strand holds, still lets the side strands replay; the
// level then starts from its default checkpoint. Starting there stores it.
//
// One LevelProgress component per level scene names the default checkpoint
// and the level's intro; its operations are static.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "game/actions/TriggerableActionSequence.h"
#include "game/checkpoints/Checkpoint.h"
#include "game/levelnames/LevelName.h"

namespace eng { template <class T> class TypeBuilder; }

class LevelProgressStrand;

class LevelProgress : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<LevelProgress>& t);

    // Where a level without stored progress starts.
    eng::Ref<Checkpoint> defaultCheckpoint;
    // The level's intro, started when the level starts at a checkpoint that allows it.
    eng::Ref<TriggerableActionSequence> levelIntroSequence;

    static constexpr const char* kNoProgress = "NONE";

    // Restores the stored progress of the current level, or starts it at its
    // default checkpoint; answers the checkpoint the level starts at, or null.
    static Checkpoint* FastForwardLevel();
    // Stores the progress with this checkpoint as the one just reached
    // ("NONE" without one). Nothing under fast-forward: a restore never writes.
    static void SaveCheckpoint(Checkpoint* checkpoint);
    static void ClearProgress() { SaveCheckpoint(nullptr); }
    // The level the stored progress names; None for "NONE", a text of fewer
    // than three parts or a name outside the catalogue.
    static LevelName GetLastCheckpointLevel();

    // Triggers the checkpoint, rescans the navigation links, jumps the camera
    // to its look-at point and starts the intro when the checkpoint allows it.
    static void StartWithCheckpoint(Checkpoint* checkpoint);
    // StartWithCheckpoint of the default checkpoint, then stores it; null without one.
    static Checkpoint* StartWithDefaultCheckpoint();
    // The first active checkpoint of the scene with this object name; null when none.
    static Checkpoint* FindCheckpointWithName(const std::string& checkpointName);
    static void SaveProgress(LevelName levelName, Checkpoint* currentCheckpoint, const std::vector<Checkpoint*>& checkpoints);

    class SaveGameIO {
    public:
        static inline const std::string lastCheckpointKey = "LastCheckpoint";
        static inline const std::string playTimeKey = "PlayTime";

        // Writes both per-player settings and saves the device store at once.
        static void Save(const std::string& checkpointProgressString, float playTime);
        // "NONE" and 0 when nothing is stored.
        static void Load(std::string& checkpointProgressString, float& playTime);
    };

private:
    static std::vector<LevelProgressStrand*> Strands();
    static LevelProgressStrand* FindStrandWithName(const std::string& strandName);
};
