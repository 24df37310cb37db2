/*
 * Keeps the chord table as process-wide state and ties the notes in the scene to numbered audio
 * events. Awake fills the table that the tone lookups read. The first Update that finds an
 * instruments group makes one event for each child position of an instrument and gives it to the
 * listeners of the notes with that number. The lookups do not depend on that step.
 */
#include "game/audio/ChordDefinitions.h"

#include <map>

#include "engine/audio/AudioEventList.h"
#include "engine/audio/AudioEventListener.h"
#include "engine/core/Reset.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "game/core/D.h"

namespace {

struct ChordState {
    std::map<std::string, std::vector<int>, std::less<>> chordTones;
    bool initialised = false;
};

// Built on first use, so it is ready whatever order file-level objects are set up in.
ChordState& State() {
    static ChordState s;
    return s;
}

// The flag is cleared along with the table, so a later Update ties up the instruments again.
const eng::ResetRegistration s_reset(100, [] { State() = ChordState{}; });

} // namespace

void Chord::Reflect(eng::TypeBuilder<Chord>& t) { t.Field("name", &Chord::name).Field("semitones", &Chord::semitones); }

void ChordDefinitions::Reflect(eng::TypeBuilder<ChordDefinitions>& t) {
    t.Base<eng::Behaviour>()
        .Field("instrumentsGroup", &ChordDefinitions::instrumentsGroup)
        .Field("chords", &ChordDefinitions::chords);
}
ENG_REGISTER_TYPE(ChordDefinitions);

bool ChordDefinitions::initialised() { return State().initialised; }

std::optional<int> ChordDefinitions::NoteNumber(std::string_view name) {
    // Two characters at most are read: "07_low" gives 7, "12b" gives 1 * 10 + 2 = 12 and a bare
    // "7" gives 7, but "7_low" fails on its underscore.
    const std::string_view head = name.substr(0, 2);
    if (head.empty()) return std::nullopt;
    int value = 0;
    for (const char c : head) {
        // Digits only: a note number is an index from 0, never signed or padded.
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

void ChordDefinitions::Awake() {
    auto& tones = State().chordTones;
    // The table is shared, so a component that wakes later replaces the chords of an earlier one.
    tones.clear();
    for (const Chord& chord : chords) {
        // The first definition stands; a second one of the name is a mistake in the scene.
        if (!tones.emplace(chord.name, chord.semitones).second)
            D::Error("ChordDefinitions: the chord", "\"" + chord.name + "\"", "is defined twice; the first definition is used", this);
    }
}

bool ChordDefinitions::HasChord(const std::string& chordName) const { return State().chordTones.contains(chordName); }

// The pointer leads into the shared table and holds until Awake or a reset clears it. A missing
// name is reported here, so callers just handle null; HasChord asks without reporting.
const std::vector<int>* ChordDefinitions::Tones(const std::string& chordName) const {
    const auto& tones = State().chordTones;
    auto it = tones.find(chordName);
    if (it != tones.end()) return &it->second;
    D::Error("ChordDefinitions: no chord named", "\"" + chordName + "\"", this);
    return nullptr;
}

int ChordDefinitions::GetNumTones(const std::string& chordName) const {
    const std::vector<int>* semitones = Tones(chordName);
    return semitones ? static_cast<int>(semitones->size()) : 0;
}

std::optional<int> ChordDefinitions::GetSemiTone(const std::string& chordName, int semitoneIndex) const {
    const std::vector<int>* semitones = Tones(chordName);
    if (!semitones) return std::nullopt;
    // Tones count from 0, so a chord of three has 0, 1 and 2.
    if (semitoneIndex < 0 || semitoneIndex >= static_cast<int>(semitones->size())) {
        D::Error("ChordDefinitions: the chord", "\"" + chordName + "\"", "has", semitones->size(),
                 "tones, no tone", semitoneIndex, this);
        return std::nullopt;
    }
    return (*semitones)[static_cast<std::size_t>(semitoneIndex)];
}

void ChordDefinitions::Update() {
    auto& state = State();
    if (state.initialised) return;
    eng::Transform* group = instrumentsGroup.get();
    if (!group) {
        // This point is reached every frame until a group is set, so the flag holds the error to
        // one report per component.
        if (!_reportedNoGroup) D::Error("ChordDefinitions: no instruments group; the instruments get no note events", this);
        _reportedNoGroup = true;
        return;
    }
    // Shared by all components: once one has done the work, the others return early until a reset.
    state.initialised = true;
    // Loops over a copy of the child list, so a change to the group's children on the way cannot
    // invalidate the loop.
    for (eng::Transform* instrument : std::vector<eng::Transform*>(group->children())) InitialiseInstrument(*instrument);
}

void ChordDefinitions::InitialiseInstrument(eng::Transform& instrument) {
    const std::string prefix = "World/Instruments/" + instrument.gameObject()->name() + "/";
    const int count = instrument.childCount();
    // The names are read once and kept by child index, so a bad name is reported once and not
    // again for each event below.
    std::vector<std::optional<int>> numbers;
    numbers.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        eng::GameObject* note = instrument.GetChild(i)->gameObject();
        numbers.push_back(NoteNumber(note->name()));
        if (!numbers.back())
            D::Error("ChordDefinitions: the note", "\"" + note->name() + "\"", "of instrument",
                     "\"" + instrument.gameObject()->name() + "\"",
                     "does not begin with a number (its first two characters, or the whole of a shorter name, "
                     "must be digits); it gets no event",
                     note);
    }
    // Events are numbered by child count, not by the names found. Children "00", "01" and "05"
    // give events 0, 1 and 2: the first two find their notes, 2 has no listener, and "05" matches
    // nothing. Notes with the same number share an event.
    for (int k = 0; k < count; ++k) {
        const std::string eventName = prefix + std::to_string(k);
        eng::AudioEventList::Add(eventName);
        for (int i = 0; i < count; ++i) {
            // An empty optional never equals a number, so notes whose names failed above are
            // passed over here.
            if (numbers[static_cast<std::size_t>(i)] != k) continue;
            eng::GameObject* note = instrument.GetChild(i)->gameObject();
            auto* listener = note->GetComponent<eng::AudioEventListener>();
            if (!listener) {
                D::Error("ChordDefinitions: the note", "\"" + note->name() + "\"", "has no AudioEventListener for",
                         eventName, note);
                continue;
            }
            listener->eventName = eventName;
            eng::AudioEventList::AddListener(listener);
        }
    }
}
