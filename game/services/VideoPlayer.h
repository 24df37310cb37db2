#pragma once
// The engine's video player as the intro video uses it: an address, prepare,
// play, pause, the playing time and the clip's length, and an event at the
// end of the clip. A player that cannot open or decode its clip reports
// failed() instead of becoming prepared.
#include <string>

#include "engine/scene/Behaviour.h"
#include "game/core/CallbackList.h"

namespace eng { template <class T> class TypeBuilder; }

class VideoPlayer : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<VideoPlayer>& t);

    std::string url;

    virtual void Prepare() = 0;
    virtual bool isPrepared() const = 0;
    virtual bool failed() const = 0;
    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual bool isPlaying() const = 0;
    // Seconds played, and the clip's length in seconds.
    virtual double time() const = 0;
    virtual double length() const = 0;

    // Raised once when playing reaches the end of the clip.
    CorvaneCommon::CallbackList<VideoPlayer&> loopPointReached;
};
