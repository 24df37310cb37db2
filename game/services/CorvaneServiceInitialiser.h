#pragma once
// The persistent object that initialises the engine's online services and
// then runs, in the order queued, the callbacks waiting for them. It starts
// when its scene start runs (a frame after it is made); a failed or throwing
// initialisation still completes it, so nobody waits for ever.
#include <functional>
#include <vector>

#include "game/core/Service.h"

namespace eng { template <class T> class TypeBuilder; }

class CorvaneServiceInitialiser : public Service<CorvaneServiceInitialiser> {
public:
    static void Reflect(eng::TypeBuilder<CorvaneServiceInitialiser>& t);

    // Runs the callback at once when completed, else when it completes.
    void ReturnWhenReady(std::function<void()> callback);
    bool Completed() const { return _completed; }

    void Start() override;

private:
    void Complete();
    std::vector<std::function<void()>> _readyCallbacks;
    bool _completed = false;
};
