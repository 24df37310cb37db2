/*
 * Turns the moves reported by pieces into event posts and parameters. A notification checks its
 * value, stamps the game time and goes through UpdateMover, which hands it to a note, smooth
 * slider or loop routine according to the motion type. Once the frame's updates are over,
 * LatePassAll gives movers without a stamp for that frame their old value again as "not moving",
 * and this is what ends a loop. The note routines watch for notch crossings and let PlayNote look
 * up the tone in the chord table. That table reference and the list of movers are process-wide and
 * emptied by a reset.
 */
#include "game/audio/MoverAudio.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioEventParameter.h"
#include "engine/audio/AudioEvents.h"
#include "engine/core/Reset.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LiveList.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/actions/TriggerAction.h"
#include "game/audio/ChordDefinitions.h"
#include "game/core/D.h"

namespace {

void LatePassAll();

eng::LiveList<MoverAudio>& Movers() {
    // After the late updates, so a piece dragged from a late update counts as notified.
    static eng::LiveList<MoverAudio> movers(eng::FramePhase::Render, LatePassAll);
    return movers;
}

// The scene's chords, shared by every mover and taken again whenever one starts.
eng::Ref<ChordDefinitions>& SceneChords() {
    static eng::Ref<ChordDefinitions> chords;
    return chords;
}

// Both statics outlive a scene, so the reset empties them; otherwise movers and chords from before
// it would still be listed afterwards.
const eng::ResetRegistration s_reset(100, [] {
    Movers().Reset();
    SceneChords() = nullptr;
});

void LatePassAll() {
    // Movers join in Awake, before Start has set their last position and smoothing, hence the
    // check for started as well as for null.
    const auto movers = Movers().Snapshot();
    for (const auto& mover : movers)
        if (mover && mover->started()) mover->LatePass();
}

// Angles into [0, 360).
float WrapAngle(float angle) { return std::fmod(std::fmod(angle, 360.0f) + 360.0f, 360.0f); }

eng::Vector3 RoundEach(eng::Vector3 v) {
    return {eng::math::RoundHalfEven(v.x), eng::math::RoundHalfEven(v.y), eng::math::RoundHalfEven(v.z)};
}

// The two speed caps are in units of the mover's value per second: degrees for Rotate, world
// distance for Translate and Totem.
constexpr float kRotateSpeedCap = 712.8f;
constexpr float kTranslateSpeedCap = 19.8f;
constexpr float kNotchLeaveDistance = 0.15f;
constexpr float kNotchLeaveAngle = 15.0f;
// While a piece snaps, a much smaller turn counts as having left the notch, so the next note is
// armed sooner.
constexpr float kNotchLeaveAngleSnapping = 2.0f;
constexpr float kStopSoundGap = 0.2f;

} // namespace

ENG_REGISTER_ENUM(MoverAudio::MotionType, {{"Translate", MoverAudio::MotionType::Translate},
                                           {"Rotate", MoverAudio::MotionType::Rotate},
                                           {"TranslateInteractive", MoverAudio::MotionType::TranslateInteractive},
                                           {"RotateInteractive", MoverAudio::MotionType::RotateInteractive},
                                           {"Totem", MoverAudio::MotionType::Totem},
                                           {"TranslateInteractiveSmooth", MoverAudio::MotionType::TranslateInteractiveSmooth}});

void MoverAudio::Reflect(eng::TypeBuilder<MoverAudio>& t) {
    t.Base<eng::Behaviour>()
        .Field("overrideEvents", &MoverAudio::overrideEvents)
        .Field("audioEvent", &MoverAudio::audioEvent)
        .Field("secondaryEvent", &MoverAudio::secondaryEvent)
        .Field("stopEvent", &MoverAudio::stopEvent)
        .Field("isLarge", &MoverAudio::isLarge)
        .Field("forceOnlyOneStopSound", &MoverAudio::forceOnlyOneStopSound)
        .Field("_motionType", &MoverAudio::_motionType)
        .Field("chordName", &MoverAudio::chordName)
        .Field("secondaryChord", &MoverAudio::secondaryChord)
        .Field("mute", &MoverAudio::mute)
        .Field("atonal", &MoverAudio::atonal)
        .Field("root", &MoverAudio::root)
        .Target("MuteAudio", &MoverAudio::MuteAudio)
        .Target("UnMuteAudio", &MoverAudio::UnMuteAudio)
        .Target("UnlockEventOverride", &MoverAudio::UnlockEventOverride);
}
ENG_REGISTER_TYPE(MoverAudio);

// Leaving here matches the Join in Awake and keeps the late pass from reaching a destroyed mover.
MoverAudio::~MoverAudio() { Movers().Leave(this); }

void MoverAudio::Awake() { Movers().Join(this); }

void MoverAudio::Start() {
    _isMoving = false;
    // Totem sets its own easing times and then falls through to share the clamp distance of
    // Translate. The interactive types keep the smoother's defaults, since their updates never use
    // it.
    switch (_motionType) {
    case MotionType::Totem:
        _smoothedVelocity.easeUpTime = 0.0f;
        _smoothedVelocity.easeDownTime = 0.5f;
        [[fallthrough]];
    case MotionType::Translate:
        _smoothedVelocity.clampDist = 0.05f;
        break;
    case MotionType::Rotate:
        _smoothedVelocity.clampDist = 5.0f;
        break;
    default:
        break;
    }
    // The starting point for the first NotifyMove; without it that call would add the piece's
    // whole distance from the world origin to the path.
    _lastPos = transform()->position();
    _lastDragNotch = RoundEach(transform()->localPosition());
    eng::GameObject* audio = eng::GameObject::Find("Audio");
    SceneChords() = audio ? audio->GetComponent<ChordDefinitions>() : nullptr;
    if (chordName.empty()) chordName = "Minor7";
}

// ---- notifications ----

void MoverAudio::Stamp() { lastNotificationTime = eng::Time::time(); }

// The Notify methods ask this before they stamp the time, so a refused value leaves the mover
// unnotified and the late pass treats the frame as standing still.
bool MoverAudio::Playable(float value, const char* source) {
    if (std::isfinite(value)) return true;
    if (!_reportedNonFinite)
        D::Error("MoverAudio:", source, "gave the value", value, "which is not a number that can sound; it plays nothing", this);
    _reportedNonFinite = true;
    return false;
}

// The value of a translating mover is the length of its path so far: at 2.0, a step from x = 1 to
// x = 1.5 gives 2.5. UpdateContinuous later turns the growth into a speed.
void MoverAudio::NotifyMove() {
    const eng::Vector3 position = transform()->position();
    const float value = _currentValue + eng::math::Distance(_lastPos, position);
    // A position that is not finite would poison the path for good; the
    // notification is dropped and the path goes on from the last sound position.
    if (!Playable(value, "NotifyMove")) return;
    Stamp();
    UpdateMover(value, true, false, false);
    // Moved on even when UpdateMover returned because the mover is silent. Distance covered during
    // a mute is therefore never added to the path and causes no burst of speed afterwards.
    _lastPos = position;
}

void MoverAudio::NotifyBeginRotation(float value, float notchAngle) {
    if (!Playable(value, "NotifyBeginRotation")) return;
    Stamp();
    // Has to be set before the update, which divides by it to find the notch. The forced update
    // then sounds that notch whatever the cool-down says.
    snapAngle = notchAngle;
    UpdateMover(value, true, true, false);
}

void MoverAudio::NotifyRotation(float value, float notchAngle, bool snapping) {
    if (!Playable(value, "NotifyRotation")) return;
    Stamp();
    // A wider notch angle is taken as 90, so 180 still gives four notches in a full turn.
    snapAngle = std::min(notchAngle, 90.0f);
    UpdateMover(value, true, false, snapping);
}

void MoverAudio::NotifyMoveInteractive(float magnitude, int direction, int notches, bool forcePlay) {
    if (!Playable(magnitude, "NotifyMoveInteractive")) return;
    Stamp();
    _direction = direction;
    // Stored ahead of the update because ChordIndex multiplies the magnitude by this count.
    _notches = notches;
    UpdateMover(magnitude, true, forcePlay, false);
}

// Does not ask Silent, so a slider loop that began before a mute can still be ended here. Clearing
// the moving flag lets the next move post Play again.
void MoverAudio::NotifyStopMoveInteractive() {
    if (_motionType != MotionType::TranslateInteractiveSmooth) return;
    _isMoving = false;
    if (IsEventValid(audioEvent)) Post(audioEvent, eng::AudioAction::Stop);
}

void MoverAudio::PlayStopSound(float timeParam, float timeRemaining) {
    if (Silent()) return;
    // A cooldown that is not a number would never end.
    if (!Playable(timeParam, "PlayStopSound") || !Playable(timeRemaining, "PlayStopSound")) return;
    const float now = eng::Time::time();
    if (!(now > _lastPlayedStopSound + _stopSoundCooldown)) return;
    if (IsEventValid(stopEvent) && eng::AudioEvents::HasAudioManager()) {
        eng::AudioEvents::Post(stopEvent, eng::AudioAction::Play, gameObject());
        eng::SetEventParameter(stopEvent, "timeParam", timeParam, gameObject());
    }
    // The cool-down starts even if there was no stop event or no audio manager to play it.
    _lastPlayedStopSound = now;
    // With 0.5 seconds remaining, the next stop sound waits 0.7 seconds if only one is allowed per
    // move, otherwise 0.2. A negative remainder counts as 0, so the gap never gets shorter than
    // 0.2.
    _stopSoundCooldown = std::max(forceOnlyOneStopSound ? timeRemaining : 0.0f, 0.0f) + kStopSoundGap;
}

// Tells on which side of a notch an angle difference lies. At half a turn neither side is nearer,
// so that gives 0 just as standing on the notch does.
int MoverAudio::Sign(float input) {
    if (std::fabs(input) >= 180.0f || input == 0.0f) return 0;
    return input > 0.0f ? 1 : -1;
}

// ---- action targets ----

void MoverAudio::MuteAudio() {
    mute = true;
    // A loop left running would sound on, unstoppable, for as long as the mute lasts.
    StopLoops();
}

void MoverAudio::UnMuteAudio() { mute = false; }

void MoverAudio::UnlockEventOverride() { overrideEvents = false; }

// ---- the frame's pass ----

void MoverAudio::LatePass() {
    // The exact comparison works because Stamp stored the same clock reading earlier in the frame.
    if (lastNotificationTime == eng::Time::time()) return;
    // Passing the old value with moving false is what the loop and slider updates recognise as
    // standing still.
    UpdateMover(_currentValue, false, false, false);
    Stamp();
}

// ---- updating ----

bool MoverAudio::Silent() const { return mute || !isActiveAndEnabled() || TriggerAction::FastForward(); }

void MoverAudio::UpdateMover(float value, bool moving, bool force, bool snapping) {
    // Returns before any state changes, so the current value, cool-down and last angle stay as
    // they were when the mover fell silent.
    if (Silent()) return;
    switch (_motionType) {
    case MotionType::TranslateInteractive:
        UpdateTranslateInteractive(value, force);
        break;
    case MotionType::RotateInteractive:
        UpdateRotateInteractive(value, force, snapping);
        break;
    case MotionType::TranslateInteractiveSmooth:
        UpdateSmooth(value, moving);
        break;
    case MotionType::Translate:
    case MotionType::Rotate:
    case MotionType::Totem:
        UpdateContinuous(value, moving);
        break;
    }
}

void MoverAudio::UpdateTranslateInteractive(float value, bool force) {
    // Kept as the last notified magnitude, so the frame's pass picks the same note.
    _currentValue = value;
    const eng::Vector3 position = transform()->localPosition();
    if (force || !_cooldown) {
        // Compares the sides of the nearest notch on which the piece was and is. Going from 1.9 to
        // 2.05 along x, the directions from notch 2 are -1 and +1, their dot product is -1 and a
        // note sounds. From 1.7 to 1.8 both are -1, the product is 1 and nothing sounds.
        const eng::Vector3 notch = RoundEach(position);
        const eng::Vector3 toHere = eng::math::Normalized(position - notch);
        const eng::Vector3 toLast = eng::math::Normalized(_lastPos - notch);
        // Directions that differ: the piece crossed the notch, or stands on it.
        if (eng::math::Dot(toHere, toLast) < 1.0f || force) {
            _lastDragNotch = notch;
            _cooldown = true;
            // PlayNote ignores the index of an atonal mover, so 0 will do and no chord table is
            // needed.
            const std::optional<int> index = atonal ? std::optional<int>(0) : ChordIndex(value);
            if (index) PlayNote(*index);
        }
    } else if (eng::math::Distance(_lastDragNotch, position) > kNotchLeaveDistance) {
        // After a note at 2 the piece must get past 2.15 or below 1.85 before notches are tested
        // again; small jitter around the notch would otherwise repeat the note.
        _cooldown = false;
    }
    _lastPos = position;
}

void MoverAudio::UpdateRotateInteractive(float value, bool force, bool snapping) {
    _currentValue = value;
    const float angle = WrapAngle(value);
    // Written as a negated comparison so that NaN is caught along with zero and negative angles,
    // before the division below.
    if (!(snapAngle > 0.0f) || !std::isfinite(snapAngle)) {
        // No notches to sound; the piece's data gives it no snap angle.
        if (!_reportedNoNotches)
            D::Error("MoverAudio: snap angle", snapAngle, "gives no notches; the rotation plays no notes", this);
        _reportedNoNotches = true;
        _lastAngle = angle;
        return;
    }
    if (force || !_cooldown) {
        // At 350 degrees with a snap angle of 45, 7.78 rounds to 8, which is a full turn and
        // therefore notch 0. Without the wrap, the same physical notch would have two numbers and
        // two notes.
        int notch = eng::math::RoundHalfEvenToInt(angle / snapAngle);
        if (static_cast<float>(notch) >= 360.0f / snapAngle) notch = 0;
        const float notchAngle = static_cast<float>(notch) * snapAngle;
        const float fromLast = eng::math::DeltaAngle(_lastAngle, notchAngle);
        const float fromHere = eng::math::DeltaAngle(angle, notchAngle);
        // Going from 350 to 5 degrees, notch 0 lies 10 degrees ahead and then 5 behind, so the
        // signs differ and the note sounds. Arriving exactly on the notch gives 0 against a
        // non-zero sign and sounds too.
        if (Sign(fromLast) != Sign(fromHere) || force) {
            _lastNotch = notchAngle;
            _cooldown = true;
            PlayNote(notch);
        }
    } else {
        const float leave = snapping ? kNotchLeaveAngleSnapping : kNotchLeaveAngle;
        if (std::fabs(eng::math::DeltaAngle(angle, _lastNotch)) > leave) _cooldown = false;
    }
    _lastAngle = angle;
}

ChordDefinitions* MoverAudio::Chords() {
    ChordDefinitions* chords = SceneChords().get();
    if (!chords && !_reportedNoChords) D::Error("MoverAudio: no ChordDefinitions on the object \"Audio\"; no notes", this);
    // Cleared again once a table is found, so losing it later produces a new report.
    _reportedNoChords = !chords;
    return chords;
}

// Maps the slider to a chord index that repeats along its path. With 8 notches and a chord of 5
// tones, magnitude 0.4 gives 3.2, rounded to 3, and index 3; magnitude 0.9 gives 7.2, rounded to
// 7, and index 2. The remainder is taken in float, since the position may not fit an int until it
// has been reduced.
std::optional<int> MoverAudio::ChordIndex(float value) {
    ChordDefinitions* chords = Chords();
    if (!chords) return std::nullopt;
    // A missing chord is reported by the lookup.
    const int tones = chords->GetNumTones(chordName);
    if (tones <= 0) {
        if (chords->HasChord(chordName)) D::Error("MoverAudio: the chord", "\"" + chordName + "\"", "has no tones; no note", this);
        return std::nullopt;
    }
    // A huge notch count times the magnitude can leave the float range.
    const float position = eng::math::RoundHalfEven(static_cast<float>(_notches) * value);
    if (!Playable(position, "the slider's notch position")) return std::nullopt;
    // The remainder keeps the sign of the rounded position and lies within the chord.
    return static_cast<int>(std::fmod(position, static_cast<float>(tones)));
}

std::optional<int> MoverAudio::RootPlus(int offset) {
    int sum = 0;
    // The builtin returns true on overflow, where a plain signed addition would be undefined
    // behaviour.
    if (!__builtin_add_overflow(root, offset, &sum)) return sum;
    D::Error("MoverAudio: root", root, "plus", offset, "is beyond the whole numbers a note can have; no note", this);
    return std::nullopt;
}

// The root counts twice, once in the chord index and once in the note. With root 2, note index 1
// and semitones 0, 3, 7, 10, index 3 gives tone 10 and the event name ends in "/12". The index is
// not folded into the chord here, so a piece rotating in 45 degree steps needs eight tones from
// the root onwards.
void MoverAudio::PlayNote(int noteIndex) {
    if (atonal) {
        if (IsEventValid(audioEvent)) Post(audioEvent, eng::AudioAction::Play);
        if (IsEventValid(secondaryEvent)) Post(secondaryEvent, eng::AudioAction::Play);
        return;
    }
    ChordDefinitions* chords = Chords();
    if (!chords) return;
    const std::optional<int> index = RootPlus(noteIndex);
    if (!index) return;
    // A tone the chord lacks is reported by the lookup and sounds nothing.
    const std::optional<int> tone = chords->GetSemiTone(chordName, *index);
    std::optional<int> note;
    if (tone) note = RootPlus(*tone);
    // Without a secondary chord the second event follows the main note. With one, it takes that
    // chord's tone at the same index, and can sound even if the main chord had no tone there.
    std::optional<int> secondaryNote = note;
    if (!secondaryChord.empty()) {
        const std::optional<int> secondaryTone = chords->GetSemiTone(secondaryChord, *index);
        secondaryNote = secondaryTone ? RootPlus(*secondaryTone) : std::nullopt;
    }
    if (note && IsEventValid(audioEvent)) Post(audioEvent + "/" + std::to_string(*note), eng::AudioAction::Play);
    if (secondaryNote && IsEventValid(secondaryEvent))
        Post(secondaryEvent + "/" + std::to_string(*secondaryNote), eng::AudioAction::Play);
}

void MoverAudio::UpdateSmooth(float value, bool moving) {
    const float previous = _currentValue;
    _currentValue = value;
    // A slider held still keeps its loop and last magnitude; the frame's pass always ends here.
    if (value == previous && !moving) return;
    if (!_isMoving) {
        Post(audioEvent, eng::AudioAction::Play);
        _isMoving = true;
    }
    SetParameter(_magnitudeName, audioEvent, "magnitude", value);
}

// Speed is the change of value over the frame: 3.0 to 3.1 in 0.02 seconds is 5 per second. A
// notified frame counts as moving even if the value did not change.
void MoverAudio::UpdateContinuous(float value, bool moving) {
    const float previous = _currentValue;
    _currentValue = value;
    const bool stopped = value == previous && !moving;
    const float dt = eng::Time::deltaTime();
    // A frame without time (a paused game) has no speed to give.
    float speed = dt > 0.0f ? (value - previous) / dt : 0.0f;
    if (!std::isfinite(speed)) speed = 0.0f;
    if (!stopped && !_isMoving) {
        if (IsEventValid(audioEvent)) Post(audioEvent, eng::AudioAction::Play);
        if (IsEventValid(secondaryEvent)) Post(secondaryEvent, eng::AudioAction::Play);
        _isMoving = true;
        // The first frame starts from zero speed, because the previous value may be old, for
        // instance from before a silent stretch, and the difference would be heard as a jump.
        _smoothedVelocity.Reset(0.0f);
        speed = 0.0f;
    }
    _smoothedVelocity.target = speed;
    // Advanced before the check for stopping, so the smoother also takes a step towards zero in
    // still frames.
    _smoothedVelocity.Advance();
    if (stopped) {
        StopLoops();
        return;
    }
    const float cap = _motionType == MotionType::Rotate ? kRotateSpeedCap : kTranslateSpeedCap;
    // The sign is dropped, so moving back and forth sounds alike.
    const float dragSpeed = std::min(std::fabs(_smoothedVelocity.smoothedValue()), cap);
    if (IsEventValid(audioEvent)) SetParameter(_dragSpeedName, audioEvent, "dragSpeed", dragSpeed);
    if (IsEventValid(secondaryEvent)) SetParameter(_secondaryDragSpeedName, secondaryEvent, "dragSpeed", dragSpeed);
    if (_motionType == MotionType::Rotate && IsEventValid(audioEvent))
        SetParameter(_angleName, audioEvent, "angle", WrapAngle(value));
}

void MoverAudio::StopLoops() {
    // Still frames call this again and again; the flag makes sure Stop is posted once for each
    // started loop.
    if (!_isMoving) return;
    switch (_motionType) {
    case MotionType::Translate:
    case MotionType::Rotate:
    case MotionType::Totem:
        break;
    default:
        return; // notes end by themselves; the smooth slider stops only when it settles
    }
    _isMoving = false;
    if (IsEventValid(audioEvent)) Post(audioEvent, eng::AudioAction::Stop);
    if (IsEventValid(secondaryEvent)) Post(secondaryEvent, eng::AudioAction::Stop);
}

// ---- the middleware ----

void MoverAudio::Post(const std::string& eventName, eng::AudioAction action) {
    if (eng::AudioEvents::HasAudioManager()) eng::AudioEvents::Post(eventName, action, gameObject());
}

const std::string& MoverAudio::ParameterName::For(const std::string& eventName, const char* parameter) {
    // Only the event name is compared, so each cache must be used with a single parameter name; a
    // second one would get the first one's full name back.
    if (full.empty() || event != eventName) {
        event = eventName;
        full = eng::EventParameterName(eventName, parameter);
    }
    return full;
}

void MoverAudio::SetParameter(ParameterName& name, const std::string& eventName, const char* parameter, float value) {
    if (eng::AudioEvents::HasAudioManager())
        eng::AudioEvents::SetParameter(name.For(eventName, parameter), value, gameObject());
}
