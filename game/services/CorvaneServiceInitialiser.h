#pragma once
// The persistent object that initialises the engine's online services once
// and runs the callbacks queued with ReturnWhenReady after that.
//
// Stand-in: initialises the current online services when it awakes; the
// analytics session that creates it comes later.
#include <functional>
#include <vector>

#include "game/core/Service.h"

namespace eng { template <class T> class TypeBuilder; }

class CorvaneServiceInitialiser : public Service<CorvaneServiceInitialiser> {
public:
    static void Reflect(eng::TypeBuilder<CorvaneServiceInitialiser>& t);

    // Runs the callback at once when the services are initialised, else right after.
    void ReturnWhenReady(std::function<void()> callback);
    bool isReady() const;

    void Awake() override;

private:
    void RunWaiting();
    std::vector<std::function<void()>> _waiting;
};
