/*
 * Starts the online services once and releases the waiting callbacks when that ends, whichever way
 * it ends. With no services, or with services already initialised, Start completes at once.
 * Otherwise the completion comes from the services' callback or from a catch block, and only the
 * first one counts.
 */
#include "game/services/CorvaneServiceInitialiser.h"

#include <exception>
#include <utility>

#include "engine/core/Ref.h"
#include "engine/scene/Reflect.h"
#include "game/services/OnlineServices.h"

void CorvaneServiceInitialiser::Reflect(eng::TypeBuilder<CorvaneServiceInitialiser>& t) { t.Base<eng::Behaviour>(); }

void CorvaneServiceInitialiser::Start() {
    IOnlineServices* services = OnlineServices::Current();
    if (!services || services->initialised()) return Complete();
    // The callback may come after this object is destroyed; the reference then tests false and
    // nothing is called.
    eng::Ref<CorvaneServiceInitialiser> self(this);
    try {
        services->Initialise([self] {
            if (self) self->Complete();
        });
    } catch (const std::exception& e) {
        D::Warn("The online services' initialisation failed:", e.what());
        Complete();
    } catch (...) {
        Complete();
    }
}

void CorvaneServiceInitialiser::ReturnWhenReady(std::function<void()> callback) {
    if (_completed) callback();
    else _readyCallbacks.push_back(std::move(callback));
}

void CorvaneServiceInitialiser::Complete() {
    if (_completed) return;
    // Set before the callbacks run, so one that calls ReturnWhenReady is served at once and does
    // not grow the vector being walked.
    _completed = true;
    // A callback that throws ends the run here; the rest stay queued.
    for (auto& callback : _readyCallbacks) callback();
    _readyCallbacks.clear();
}

ENG_REGISTER_TYPE(CorvaneServiceInitialiser);
