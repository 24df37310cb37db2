#pragma once
// The one subscriber to the subscription service's access events; it hands
// each event to its receivers (the account system and the profile handler)
// in the order they registered. It subscribes once, at the first sign-in.
#include <cstddef>
#include <vector>

#include "engine/platform/SubscriptionService.h"
#include "game/core/Singleton.h"

namespace CorvaneCommon::VelmoraGames {

class IVelmoraEventReceiver {
public:
    virtual ~IVelmoraEventReceiver() = default;
    virtual void OnVelmoraUIVisible() = 0;
    virtual void OnVelmoraUIHidden() = 0;
    virtual void OnPlayerAccessChanged(const eng::PlayerAccessEvent& event) = 0;
};

class VelmoraEventListener : public Singleton<VelmoraEventListener> {
public:
    void StartListening();
    void StopListening();
    bool started() const { return _started; }

    void AddEventReceiver(IVelmoraEventReceiver* receiver);
    void RemoveEventReceiver(IVelmoraEventReceiver* receiver);
    void ClearAllEventReceivers() { _eventReceivers.clear(); }
    // Removes the receiver when the listener exists, without making one.
    static void Forget(IVelmoraEventReceiver* receiver);

    void OnVelmoraUIVisible();
    void OnVelmoraUIHidden();
    void OnPlayerAccessChanged(const eng::PlayerAccessEvent& event);

private:
    friend class Singleton<VelmoraEventListener>;
    VelmoraEventListener() = default;
    template <class F> void ForEachReceiver(F&& f);

    std::vector<IVelmoraEventReceiver*> _eventReceivers;
    bool _started = false;
    std::size_t _subscription = 0;
    int _walking = 0;
};

} // namespace CorvaneCommon::VelmoraGames
