#include "game/services/CorvaneServiceInitialiser.h"

#include <utility>

#include "engine/core/Ref.h"
#include "engine/scene/Reflect.h"
#include "game/services/OnlineServices.h"

void CorvaneServiceInitialiser::Reflect(eng::TypeBuilder<CorvaneServiceInitialiser>& t) { t.Base<eng::Behaviour>(); }

void CorvaneServiceInitialiser::Awake() {
    Service<CorvaneServiceInitialiser>::Awake();
    IOnlineServices* services = OnlineServices::Current();
    if (!services || services->initialised()) return;
    eng::Ref<CorvaneServiceInitialiser> self(this);
    services->Initialise([self] {
        if (self) self->RunWaiting();
    });
}

bool CorvaneServiceInitialiser::isReady() const {
    IOnlineServices* services = OnlineServices::Current();
    return services && services->initialised();
}

void CorvaneServiceInitialiser::ReturnWhenReady(std::function<void()> callback) {
    if (isReady()) callback();
    else _waiting.push_back(std::move(callback));
}

void CorvaneServiceInitialiser::RunWaiting() {
    auto waiting = std::exchange(_waiting, {});
    for (auto& callback : waiting) callback();
}

ENG_REGISTER_TYPE(CorvaneServiceInitialiser);
