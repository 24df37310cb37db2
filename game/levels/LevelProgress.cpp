/*
 * Holds one progress string and one play time in process memory. Save overwrites both together,
 * Load copies both out through its reference arguments, and the registered reset puts them back to
 * "NONE" and 0.
 */
#include "game/levels/LevelProgress.h"

#include "engine/core/Reset.h"
#include "engine/scene/Reflect.h"

namespace {
struct Stored {
    std::string progress = "NONE";
    float playTime = 0;
};
// Built on first use, so the pair exists whichever static initialiser asks for it first.
Stored& Store() {
    static Stored s;
    return s;
}
const eng::ResetRegistration s_reset(100, [] { Store() = Stored{}; });
} // namespace

void LevelProgress::Reflect(eng::TypeBuilder<LevelProgress>& t) { t.Base<eng::Behaviour>(); }

void LevelProgress::SaveCheckpoint(Checkpoint* checkpoint) {
    if (!checkpoint) SaveGameIO::Save("NONE", 0);
}

void LevelProgress::SaveGameIO::Save(const std::string& checkpointProgressString, float playTime) {
    Store().progress = checkpointProgressString;
    Store().playTime = playTime;
}

void LevelProgress::SaveGameIO::Load(std::string& checkpointProgressString, float& playTime) {
    checkpointProgressString = Store().progress;
    playTime = Store().playTime;
}

ENG_REGISTER_TYPE(LevelProgress);
