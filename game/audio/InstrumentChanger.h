#pragma once
// Gives a mover another instrument: its move event becomes newInstrument
// (an action target of level data).
#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace eng {
template <class T> class TypeBuilder;
}
class MoverAudio;

class InstrumentChanger : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<InstrumentChanger>& t);

    eng::Ref<MoverAudio> moverAudio;
    std::string newInstrument;

    // ---- action targets ----
    void ChangeInstrument();
};
