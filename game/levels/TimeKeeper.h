#pragma once
// How long the player spends in the current level and in the game, in game
// time (time spent paused at time scale 0 does not count). The level clock
// restarts at every level load and moves back by the stored time when a
// level resumes at a checkpoint; the total, the sum of the durations of all
// completed levels, is kept per player as "TotalPlayTime".
//
// Analytics durations are rounded up to whole minutes and written
// "HH:MM:00" (hours 0 to 23; whole days are not shown).
#include <string>

#include "game/levelnames/LevelName.h"
#include "game/levels/ITimedCheckpoint.h"


class TimeKeeper {
public:
    static constexpr const char* TimeEventName = "Time";

    float levelDuration() const { return _levelDuration; }
    float totalPlayDuration() const { return _totalPlayDuration; }
    // Game time now minus the time the level's clock started.
    float playTimeSinceLevelStarted() const;

    // Reads the stored total play time (0 when absent).
    void Load();
    void DidStartLevel();
    // The level resumes at a checkpoint that had been stored `savedTime` seconds into it.
    void DidFastForwardLevel(ITimedCheckpoint* startCheckpoint, float savedTime);
    // Adds the level's duration to the stored total; the first completion also sends its events.
    void DidCompleteLevel(bool firstCompletion);
    // Records when the checkpoint was reached and sends the time since the one before it in its strand.
    void DidTriggerCheckpoint(ITimedCheckpoint* checkpoint, ITimedCheckpoint* lastCheckpointInStrand);

    void LogFirstComplete(LevelName level, float duration);
    void LogCheckpointDuration(ITimedCheckpoint* checkpoint, float checkpointDuration);
    void LogTimeEvent(LevelName level, const std::string& eventKey, const std::string& eventValue, float seconds);

    // "HH:MM:00" of the duration rounded up to whole minutes.
    static std::string DurationText(double seconds);

private:
    float _levelStartTime = 0;
    float _levelDuration = 0;
    float _totalPlayDuration = 0;
    std::string _totalPlayDurationKey = "TotalPlayTime";
};
