#pragma once
// The musical feedback of a moving piece. The pieces that move it tell it
// about their moves (NotifyMove, NotifyRotation, NotifyMoveInteractive, ...)
// and it turns them into audio events on its own object:
// - Translate, Rotate, Totem: a loop that starts with the move, follows its
//   speed in the parameter "dragSpeed" (Rotate also "angle") and stops in the
//   first frame without a notification.
// - TranslateInteractive, RotateInteractive: a note of the chord each time
//   the piece reaches a notch (a whole-unit local position, or a multiple of
//   the snap angle), then a cool-down until it has left that notch.
// - TranslateInteractiveSmooth: a loop whose "magnitude" follows the slider,
//   stopped only by NotifyStopMoveInteractive.
// Silent while muted, disabled, inactive or fast-forwarding, and whenever
// the game has no audio manager. A notification whose value is not finite
// (NaN, infinity) plays nothing and leaves the mover as it was.
//
// Once a frame, after every per-frame update, a mover that nobody notified
// in that frame updates itself as standing still.
#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"
#include "game/audio/ValueSmoother.h"

namespace eng {
template <class T> class TypeBuilder;
enum class AudioAction;
}
class ChordDefinitions;

class MoverAudio : public eng::Behaviour {
public:
    enum class MotionType {
        Translate = 0,
        Rotate = 1,
        TranslateInteractive = 2,
        RotateInteractive = 3,
        Totem = 4,
        TranslateInteractiveSmooth = 5,
    };

    static void Reflect(eng::TypeBuilder<MoverAudio>& t);
    ~MoverAudio() override;

    // When set, the moving pieces leave this mover's events alone (no presets).
    bool overrideEvents = false;
    std::string audioEvent;
    std::string secondaryEvent;
    std::string stopEvent;
    // Presets append "/Large" instead of "/Normal" to the move event.
    bool isLarge = false;
    // Each stop sound holds the next one off for the rest of its move as well.
    bool forceOnlyOneStopSound = false;
    // "Minor7" when empty at start.
    std::string chordName;
    std::string secondaryChord;
    bool mute = false;
    // Notes are posted as the bare event names, without a note number.
    bool atonal = false;
    // Semitone offset of every note, and the first chord index used.
    int root = 0;

    // Degrees between notes of a rotating piece, as the last rotation notification gave it.
    float snapAngle = 90.0f;
    // Game time of the last notification.
    float lastNotificationTime = 0.0f;

    MotionType motionType() const { return _motionType; }
    void SetMotionType(MotionType type) { _motionType = type; }

    // ---- notifications from the moving pieces ----
    // Translate and Totem movers, every frame the piece moves: the path grows
    // by the world distance moved since the last call.
    void NotifyMove();
    // A rotating piece starts to be dragged from rest: the note of the
    // nearest notch sounds at once.
    void NotifyBeginRotation(float value, float notchAngle);
    // Whenever a rotating piece's angle is applied while it changed or is dragged.
    void NotifyRotation(float value, float notchAngle, bool snapping);
    // Each frame an axis dragger moves: magnitude is the fraction 0..1 of its path.
    void NotifyMoveInteractive(float magnitude, int direction, int notches, bool forcePlay);
    // An axis dragger has settled (TranslateInteractiveSmooth only).
    void NotifyStopMoveInteractive();
    // Timed animators near the end of a move; at most once per cool-down.
    void PlayStopSound(float timeParam, float timeRemaining);

    // 0 when |input| >= 180 or input is 0, else +1 or -1.
    static int Sign(float input);
    static bool IsEventValid(const std::string& eventName) { return !eventName.empty(); }

    // ---- action targets ----
    void MuteAudio();
    void UnMuteAudio();
    void UnlockEventOverride();

    // ---- state, for the pieces and tests ----
    float currentValue() const { return _currentValue; }
    bool isMoving() const { return _isMoving; }
    bool cooldown() const { return _cooldown; }
    const ValueSmoother& smoothedVelocity() const { return _smoothedVelocity; }
    int direction() const { return _direction; }
    int notches() const { return _notches; }
    float lastNotch() const { return _lastNotch; }
    eng::Vector3 lastDragNotch() const { return _lastDragNotch; }

    void Awake() override;
    void Start() override;
    // The frame's pass after all per-frame updates: a mover not notified in
    // this frame updates as standing still.
    void LatePass();

private:
    // The event's parameter under the runtime's name for it, built when the event changes.
    struct ParameterName {
        std::string event;
        std::string full;
        const std::string& For(const std::string& eventName, const char* parameter);
    };

    void Stamp();
    // Whether the value can sound; one that is not finite is reported once
    // per mover and the caller plays nothing and keeps its state.
    bool Playable(float value, const char* source);
    bool Silent() const;
    void UpdateMover(float value, bool moving, bool force, bool snapping);
    void UpdateTranslateInteractive(float value, bool force);
    void UpdateRotateInteractive(float value, bool force, bool snapping);
    void UpdateSmooth(float value, bool moving);
    void UpdateContinuous(float value, bool moving);
    // The note index of a slider at this magnitude, none when the chord gives no tones.
    std::optional<int> ChordIndex(float value);
    // The scene's chords; a missing table is reported once.
    ChordDefinitions* Chords();
    void PlayNote(int noteIndex);
    // root + offset; none and an error when the sum leaves the int range.
    std::optional<int> RootPlus(int offset);
    void Post(const std::string& eventName, eng::AudioAction action);
    void SetParameter(ParameterName& name, const std::string& eventName, const char* parameter, float value);
    void StopLoops();

    MotionType _motionType = MotionType::Translate;
    ValueSmoother _smoothedVelocity;
    float _currentValue = 0.0f;
    bool _isMoving = false;
    eng::Vector3 _lastPos{0.0f};
    float _lastAngle = 0.0f;
    float _lastNotch = 0.0f;
    bool _cooldown = true;
    eng::Vector3 _lastDragNotch{0.0f};
    int _direction = 0; // kept for the pieces; no sound depends on it
    int _notches = 0;
    float _lastPlayedStopSound = 0.0f;
    float _stopSoundCooldown = 0.2f;
    bool _reportedNoNotches = false;
    bool _reportedNoChords = false;
    bool _reportedNonFinite = false;

    ParameterName _dragSpeedName, _secondaryDragSpeedName, _angleName, _magnitudeName;
};
