/*
 * Measures level time as the difference between the game clock and a stored start time, so nothing
 * has to be updated per frame. Starting or fast-forwarding a level sets that start time,
 * checkpoints and completion read it, and completion adds the result to a stored total. Load
 * should run before the first completion, or the sum starts from 0 and replaces the stored total.
 */
#include "game/levels/TimeKeeper.h"

#include <cstdio>

#include "engine/reflect/Enum.h"
#include "engine/time/Time.h"
#include "game/levels/LevelManager.h"
#include "game/levels/UserDataController.h"
#include "game/services/Analytics.h"

float TimeKeeper::playTimeSinceLevelStarted() const { return eng::Time::time() - _levelStartTime; }

void TimeKeeper::Load() { _totalPlayDuration = UserDataController::GetUserLocalPrefsFloat(_totalPlayDurationKey); }

void TimeKeeper::DidStartLevel() {
    _levelStartTime = eng::Time::time();
    _levelDuration = 0;
}

void TimeKeeper::DidFastForwardLevel(ITimedCheckpoint* startCheckpoint, float savedTime) {
    // The start is moved into the past: resuming at clock 100 with 30 seconds saved gives a start
    // of 70, so finishing at 110 counts 40 seconds.
    _levelStartTime = eng::Time::time() - savedTime;
    _levelDuration = savedTime;
    if (startCheckpoint) startCheckpoint->SetTriggerTime(savedTime);
}

void TimeKeeper::DidCompleteLevel(bool firstCompletion) {
    _levelDuration = eng::Time::time() - _levelStartTime;
    // Added before the events are sent, because LogFirstComplete reads the total and its figure
    // has to include this level.
    _totalPlayDuration += _levelDuration;
    UserDataController::SetUserLocalPrefsFloat(_totalPlayDurationKey, _totalPlayDuration);
    UserDataController::SaveLocalPrefs();
    if (firstCompletion) LogFirstComplete(LevelManager::CurrentLevel(), _levelDuration);
}

void TimeKeeper::DidTriggerCheckpoint(ITimedCheckpoint* checkpoint, ITimedCheckpoint* lastCheckpointInStrand) {
    if (!checkpoint) return;
    checkpoint->SetTriggerTime(eng::Time::time() - _levelStartTime);
    // Uses the trigger time just set: 42 after a predecessor at 30 gives 12. The first checkpoint
    // of a strand reports 0.
    const float duration =
        lastCheckpointInStrand ? checkpoint->triggerTime() - lastCheckpointInStrand->triggerTime() : 0.0f;
    LogCheckpointDuration(checkpoint, duration);
}

void TimeKeeper::LogFirstComplete(LevelName level, float duration) {
    const std::string name = eng::EnumName(level);
    Analytics::LogPivotEventWithVars("LevelFirstComplete", "Level", name);
    Analytics::LogPivotEventWithVars("LevelFirstComplete_" + name, "CompleteTime", DurationText(duration));
    Analytics::LogPivotEventWithVars("LevelFirstComplete_" + name + "_TotalTime", "TotalPlayTime",
                                     DurationText(_totalPlayDuration));
}

void TimeKeeper::LogCheckpointDuration(ITimedCheckpoint* checkpoint, float checkpointDuration) {
    if (!checkpoint) return;
    LogTimeEvent(LevelManager::CurrentLevel(), "CP", checkpoint->timingName(), checkpointDuration);
}

void TimeKeeper::LogTimeEvent(LevelName level, const std::string& eventKey, const std::string& eventValue,
                              float seconds) {
    const std::string prefix = "Level_" + eng::EnumName(level) + "_" + eventKey;
    Analytics::LogPivotEventWithVars(prefix, eventKey, eventValue);
    Analytics::LogPivotEventWithVars(prefix + "_" + eventValue, TimeEventName, DurationText(seconds));
}

std::string TimeKeeper::DurationText(double seconds) {
    const long long minutes = static_cast<long long>(LevelManager::RoundToNearestMinute(seconds) / 60.0);
    // 5400 rounded seconds make 90 minutes and print "01:30:00"; 90000 make 1500 minutes, whose 25
    // hours wrap to "01:00:00".
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02d", (minutes / 60) % 24, minutes % 60, 0);
    return text;
}
