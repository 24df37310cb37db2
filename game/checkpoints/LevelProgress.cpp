/*
 * Turns the reached flags of a level's checkpoints into one stored line, and that line back into a
 * started level. On the way out, SaveCheckpoint collects the strands' current checkpoints,
 * SaveProgress builds the text and SaveGameIO writes it with the play time. On the way back,
 * FastForwardLevel splits the text, replays strands and ends in StartWithCheckpoint, or in
 * StartWithDefaultCheckpoint when the text cannot be used. TriggerAction's fast-forward state
 * keeps the two apart: while it is on, SaveCheckpoint does nothing, so replayed actions leave the
 * stored text alone.
 */
#include "game/checkpoints/LevelProgress.h"

#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"
#include "game/actions/TriggerAction.h"
#include "game/checkpoints/LevelProgressStrand.h"
#include "game/core/D.h"
#include "game/levels/LevelManager.h"
#include "game/levels/UserDataController.h"
#include "game/nav/NavManager.h"
#include "game/scene/GameScene.h"

namespace {

// Leaving a level (its end or its quit) clears the level's stored progress.
const bool s_hookInstalled = (GameScene::hooks().clearLevelProgress = [] { LevelProgress::SaveCheckpoint(nullptr); }, true);

// Keeps empty pieces: "A::B" gives "A", "" and "B", and a text without the separator comes back
// whole as one part. The result therefore holds at least one element, which lets callers read
// index 0 without a check.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    for (;;) {
        const auto at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

} // namespace

void LevelProgress::Reflect(eng::TypeBuilder<LevelProgress>& t) {
    t.Base<eng::Behaviour>()
        .Field("defaultCheckpoint", &LevelProgress::defaultCheckpoint)
        .Field("levelIntroSequence", &LevelProgress::levelIntroSequence);
}

std::vector<LevelProgressStrand*> LevelProgress::Strands() { return eng::FindObjectsOfType<LevelProgressStrand>(); }

LevelProgressStrand* LevelProgress::FindStrandWithName(const std::string& strandName) {
    for (LevelProgressStrand* s : Strands())
        if (s->gameObject()->name() == strandName) return s;
    return nullptr;
}

// With duplicate names the first object found wins, so a checkpoint's name has to be unique in the
// scene, not just in its strand.
Checkpoint* LevelProgress::FindCheckpointWithName(const std::string& checkpointName) {
    for (Checkpoint* c : eng::FindObjectsOfType<Checkpoint>())
        if (c->gameObject()->name() == checkpointName) return c;
    return nullptr;
}

// ---- storing ---------------------------------------------------------------------

void LevelProgress::SaveCheckpoint(Checkpoint* checkpoint) {
    if (TriggerAction::FastForward()) return;
    if (!checkpoint) {
        SaveProgress(LevelManager::CurrentLevel(), nullptr, {});
        return;
    }
    std::vector<Checkpoint*> current;
    LevelProgressStrand* strandOfCheckpoint = nullptr;
    for (LevelProgressStrand* strand : Strands()) {
        Checkpoint* c = strand->GetCurrentCheckpoint();
        // Null for a strand whose first checkpoint is not reached; SaveProgress skips those.
        current.push_back(c);
        // Matches only when the checkpoint ends its strand's unbroken run. With C1 and C3 reached
        // but not C2, saving C3 finds C1 as the strand's current one, so the time keeper gets null
        // as the previous checkpoint.
        if (c == checkpoint) strandOfCheckpoint = strand;
    }
    SaveProgress(LevelManager::CurrentLevel(), checkpoint, current);
    LevelManager::Instance().timeKeeper.DidTriggerCheckpoint(
        checkpoint, strandOfCheckpoint ? strandOfCheckpoint->GetLastCheckpoint() : nullptr);
}

void LevelProgress::SaveProgress(LevelName levelName, Checkpoint* currentCheckpoint,
                                 const std::vector<Checkpoint*>& checkpoints) {
    if (!currentCheckpoint) {
        SaveGameIO::Save(kNoProgress, 0);
        return;
    }
    LevelManager& levels = LevelManager::Instance();
    std::string text = levels.GetLevelName(levelName) + ":" + currentCheckpoint->gameObject()->name();
    // Pairs are matched by membership, not by position in the vector, and the break limits a
    // strand to one part. When no strand has a current checkpoint the text has just two parts,
    // such as "Keep:C2", which the readers treat as holding no usable progress.
    for (LevelProgressStrand* strand : Strands())
        for (Checkpoint* c : checkpoints)
            if (c && strand->Contains(c)) {
                text += ":" + strand->gameObject()->name() + "=" + c->gameObject()->name();
                break;
            }
    SaveGameIO::Save(text, levels.timeKeeper.playTimeSinceLevelStarted());
}

void LevelProgress::SaveGameIO::Save(const std::string& checkpointProgressString, float playTime) {
    UserDataController::SetUserLocalPrefsString(lastCheckpointKey, checkpointProgressString);
    UserDataController::SetUserLocalPrefsFloat(playTimeKey, playTime);
    UserDataController::SaveLocalPrefs();
}

void LevelProgress::SaveGameIO::Load(std::string& checkpointProgressString, float& playTime) {
    checkpointProgressString = UserDataController::GetUserLocalPrefsString(lastCheckpointKey);
    if (checkpointProgressString.empty()) checkpointProgressString = kNoProgress;
    playTime = UserDataController::GetUserLocalPrefsFloat(playTimeKey);
}

LevelName LevelProgress::GetLastCheckpointLevel() {
    std::string text;
    float playTime = 0;
    SaveGameIO::Load(text, playTime);
    const std::vector<std::string> parts = Split(text, ':');
    // Also covers "NONE", which splits into a single part.
    if (parts.size() < 3) return LevelName::None;
    return LevelManager::GetLevelNameForScene(parts[0]);
}

// ---- restoring -------------------------------------------------------------------

Checkpoint* LevelProgress::FastForwardLevel() {
    std::string text;
    float playTime = 0;
    SaveGameIO::Load(text, playTime);
    const std::vector<std::string> parts = Split(text, ':');
    const std::string levelName = LevelManager::Instance().GetLevelName(LevelManager::CurrentLevel());

    // Starting at the default checkpoint also saves it, so this path replaces the unusable text,
    // unlike the ignore path below.
    auto unusable = [&](const std::string& why) {
        D::Error("The stored level progress \"" + text + "\" cannot be restored (" + why +
                 "); the level starts from its beginning");
        return StartWithDefaultCheckpoint();
    };
    // A damaged part costs only its own strand's replay, and the text stays
    // stored as it is until the player passes a checkpoint.
    auto ignore = [&](const std::string& part, const std::string& why) {
        D::Error("The stored level progress \"" + text + "\": part \"" + part + "\" is ignored (" + why + ")");
    };

    // Has to come before the part count: "NONE" has one part and would otherwise be logged as
    // damage.
    if (text == kNoProgress) return StartWithDefaultCheckpoint();
    if (parts.size() < 3) return unusable("it has fewer than three parts");
    if (parts[0] != levelName) {
        // Progress of another level is no damage; a name outside the catalogue is.
        if (LevelManager::GetLevelNameForScene(parts[0]) == LevelName::None)
            return unusable("\"" + parts[0] + "\" is no level");
        return StartWithDefaultCheckpoint();
    }

    // Side strands replay as their parts come; the strand that holds the
    // stored checkpoint is remembered and replays last.
    Checkpoint* checkpoint = FindCheckpointWithName(parts[1]);
    LevelProgressStrand* mainStrand = nullptr;
    for (std::size_t i = 2; i < parts.size(); ++i) {
        const std::vector<std::string> pair = Split(parts[i], '=');
        if (pair.size() != 2) {
            ignore(parts[i], "it is not strand=checkpoint");
            continue;
        }
        LevelProgressStrand* strand = FindStrandWithName(pair[0]);
        if (!strand) {
            ignore(parts[i], "the scene has no progress strand \"" + pair[0] + "\"");
            continue;
        }
        // For this strand the checkpoint in parts[1] decides how far to replay, and the name after
        // '=' is not looked at. "Keep:C3:S1=C1" with C3 in S1 replays S1 up to C3.
        if (checkpoint && strand->Contains(checkpoint)) {
            mainStrand = strand;
            continue;
        }
        Checkpoint* reached = FindCheckpointWithName(pair[1]);
        // The membership test also rejects a checkpoint that exists but belongs to another strand;
        // replaying it would do nothing, since FastForwardToCheckpoint ignores checkpoints outside
        // its strand.
        if (!reached || !strand->Contains(reached)) {
            ignore(parts[i], "strand \"" + pair[0] + "\" has no checkpoint \"" + pair[1] + "\"");
            continue;
        }
        strand->FastForwardToCheckpoint(reached);
    }
    // Reached only after the loop, so the side strands have already been replayed when the level
    // falls back to its default checkpoint.
    if (!checkpoint || !mainStrand) {
        const std::string why = checkpoint ? "no strand it names holds \"" + parts[1] + "\""
                                           : "the scene has no checkpoint \"" + parts[1] + "\"";
        D::Error("The stored level progress \"" + text + "\" cannot resume at its checkpoint (" + why +
                 "); the level starts from its default checkpoint");
        return StartWithDefaultCheckpoint();
    }

    // Already triggers the checkpoint itself as the last of its run, so the Trigger inside
    // StartWithCheckpoint returns at once and only the navigation, camera and intro steps remain.
    mainStrand->FastForwardToCheckpoint(checkpoint);
    LevelManager::Instance().timeKeeper.DidFastForwardLevel(checkpoint, playTime);
    StartWithCheckpoint(checkpoint);
    return checkpoint;
}

void LevelProgress::StartWithCheckpoint(Checkpoint* checkpoint) {
    if (!checkpoint) return;
    checkpoint->Trigger();
    // The startup actions have moved pieces.
    NavManager* nav = GameScene::navManager();
    // Searches the scene when GameScene has no manager to give; without either, the rescan is
    // skipped.
    if (!nav) nav = eng::FindObjectOfType<NavManager>();
    if (nav) nav->ScanAllConnections();
    if (CameraLookAtPoint* look = checkpoint->startupLookAtPoint.get()) look->LookAtWithZoomOutImmediate();
    LevelProgress* progress = eng::FindObjectOfType<LevelProgress>();
    // Trigger's fast-forward scope ended when it returned, so the intro is not started under it.
    if (progress && progress->levelIntroSequence && checkpoint->showLevelIntroSequence)
        progress->levelIntroSequence->TriggerActions();
}

Checkpoint* LevelProgress::StartWithDefaultCheckpoint() {
    LevelProgress* progress = eng::FindObjectOfType<LevelProgress>();
    if (!progress || !progress->defaultCheckpoint) return nullptr;
    Checkpoint* start = progress->defaultCheckpoint.get();
    StartWithCheckpoint(start);
    // Saved after the start because Trigger marks the checkpoint reached without storing anything.
    // Saving first would leave it out of its strand's current checkpoint.
    SaveCheckpoint(start);
    return start;
}

ENG_REGISTER_TYPE(LevelProgress);
