#pragma once
// What the play-time keeper stamps on and reads from a checkpoint (the
// checkpoints' library sits above the catalogue's).
#include <string>

class ITimedCheckpoint {
public:
    virtual ~ITimedCheckpoint() = default;
    // Seconds into the level when the checkpoint was reached.
    virtual float triggerTime() const = 0;
    virtual void SetTriggerTime(float value) = 0;
    // The name the checkpoint's durations are reported under.
    virtual std::string timingName() const = 0;
};
