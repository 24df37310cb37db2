#pragma once
// The scene's named chords (semitone lists that mover notes are picked from)
// and, once a run, the instruments' note events: on the scene object named
// "Audio".
//
// Each direct child of instrumentsGroup is an instrument; the instrument's
// own children are its notes, named by a leading number ("0", "07 low"): the
// name's first two characters, or the whole of a shorter name, are the number.
// Note k of instrument I is the event "World/Instruments/I/k", declared to
// the middleware and given to the note's event listener.
//
// The chord table is process-wide and rebuilt by every ChordDefinitions that
// wakes; the instruments are declared once per run, by the first one that
// updates.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace eng {
class Transform;
template <class T> class TypeBuilder;
}

struct Chord {
    static void Reflect(eng::TypeBuilder<Chord>& t);

    std::string name;
    std::vector<int> semitones;
};

class ChordDefinitions : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<ChordDefinitions>& t);

    eng::Ref<eng::Transform> instrumentsGroup;
    std::vector<Chord> chords;

    bool HasChord(const std::string& chordName) const;
    // The length of the chord's semitone list; 0 and an error for a name the table lacks.
    int GetNumTones(const std::string& chordName) const;
    // The chord's entry at the index; none and an error for a missing chord
    // or an index outside its list.
    std::optional<int> GetSemiTone(const std::string& chordName, int semitoneIndex) const;

    // The note number a note child's name begins with: its first two
    // characters, or the whole name when shorter, as a decimal number ("7",
    // "07", "12 high" give 7, 7, 12). None when they are not all digits ("7a",
    // "x1", "+7", " 7", "").
    static std::optional<int> NoteNumber(std::string_view name);

    // Whether this run's instruments have been declared.
    static bool initialised();

    void Awake() override;
    void Update() override;

private:
    // The chord's semitones; a missing chord is reported and gives none.
    const std::vector<int>* Tones(const std::string& chordName) const;
    void InitialiseInstrument(eng::Transform& instrument);
    bool _reportedNoGroup = false;
};
