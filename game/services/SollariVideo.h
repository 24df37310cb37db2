#pragma once
// The intro video of the Sollari edition.
//
// Stand-in: no video plays yet; Finish raises the completion callback (once).
#include "engine/scene/Behaviour.h"
#include "game/core/CallbackList.h"

namespace eng { template <class T> class TypeBuilder; }

class SollariVideo : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<SollariVideo>& t);

    // Raised once, when the video has finished or was skipped.
    CorvaneCommon::CallbackList<> OnVideoCompleted;

    void Finish();

private:
    bool _finished = false;
};
