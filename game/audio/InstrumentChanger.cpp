/*
 * Swaps the move event name on the referenced mover when level data fires the action; nothing is
 * posted here, so the new name is first heard at the mover's next post.
 */
#include "game/audio/InstrumentChanger.h"

#include "engine/scene/Reflect.h"
#include "game/audio/MoverAudio.h"
#include "game/core/D.h"

void InstrumentChanger::Reflect(eng::TypeBuilder<InstrumentChanger>& t) {
    t.Base<eng::Behaviour>()
        .Field("moverAudio", &InstrumentChanger::moverAudio)
        .Field("newInstrument", &InstrumentChanger::newInstrument)
        .Target("ChangeInstrument", &InstrumentChanger::ChangeInstrument);
}
ENG_REGISTER_TYPE(InstrumentChanger);

void InstrumentChanger::ChangeInstrument() {
    MoverAudio* mover = moverAudio.get();
    if (!mover) {
        D::Error("InstrumentChanger: no mover audio to give", "\"" + newInstrument + "\"", this);
        return;
    }
    mover->audioEvent = newInstrument;
}
