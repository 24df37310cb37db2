#pragma once
// The in-level progress: the checkpoint string a level resumes from.
#include <string>

#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }

class Checkpoint;

// Stand-in: keeps the progress string in memory; SaveCheckpoint with no
// checkpoint stores "NONE", and storing a reached checkpoint, the restore and
// the per-player settings come later.
class LevelProgress : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<LevelProgress>& t);

    static void SaveCheckpoint(Checkpoint* checkpoint);
    static void ClearProgress() { SaveCheckpoint(nullptr); }

    class SaveGameIO {
    public:
        static inline const std::string lastCheckpointKey = "LastCheckpoint";
        static inline const std::string playTimeKey = "PlayTime";

        static void Save(const std::string& checkpointProgressString, float playTime);
        static void Load(std::string& checkpointProgressString, float& playTime);
    };
};
