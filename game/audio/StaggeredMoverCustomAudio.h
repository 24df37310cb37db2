#pragma once
// The note sequence of a staggered mover: each step of the mover plays the
// next note of the list on the primary instrument, round and round.
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"

namespace eng {
template <class T> class TypeBuilder;
}

class StaggeredMoverCustomAudio : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<StaggeredMoverCustomAudio>& t);

    // The prefix of the note events: primaryInstrument + "/" + note.
    std::string primaryInstrument;
    std::vector<int> notes;

    // Posts the current note on this object and moves to the next one.
    void PlayNextNote();
    int index() const { return _index; }

private:
    int _index = 0;
    bool _reportedNoNotes = false;
};
