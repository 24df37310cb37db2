/*
 * Turns each PlayNextNote call into one posted event; _index carries the place in the list between
 * calls and advances even without a sound system.
 */
#include "game/audio/StaggeredMoverCustomAudio.h"

#include "engine/audio/AudioEvents.h"
#include "engine/scene/Reflect.h"
#include "game/core/D.h"

void StaggeredMoverCustomAudio::Reflect(eng::TypeBuilder<StaggeredMoverCustomAudio>& t) {
    t.Base<eng::Behaviour>()
        .Field("primaryInstrument", &StaggeredMoverCustomAudio::primaryInstrument)
        .Field("notes", &StaggeredMoverCustomAudio::notes);
}
ENG_REGISTER_TYPE(StaggeredMoverCustomAudio);

// With notes {3, 5} the calls post "/3", "/5", then "/3" again: (1 + 1) % 2 returns to 0.
void StaggeredMoverCustomAudio::PlayNextNote() {
    if (_index < 0) return;
    // An empty list must leave here, since the modulo below would divide by zero. The error is
    // given once per object.
    if (notes.empty()) {
        if (!_reportedNoNotes) D::Error("StaggeredMoverCustomAudio: no notes to play", this);
        _reportedNoNotes = true;
        return;
    }
    // The list may have been shortened since the last note.
    if (_index >= static_cast<int>(notes.size())) _index = 0;
    if (eng::AudioEvents::HasAudioManager())
        eng::AudioEvents::Post(primaryInstrument + "/" + std::to_string(notes[static_cast<std::size_t>(_index)]),
                               eng::AudioAction::Play, gameObject());
    _index = (_index + 1) % static_cast<int>(notes.size());
}
