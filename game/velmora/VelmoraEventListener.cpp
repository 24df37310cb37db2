/*
 * Passes the subscription service's UI and access events on to registered receivers. The service's
 * callbacks come in through the singleton, and each public handler walks the receiver list with
 * ForEachReceiver. A walk may start another walk or change the list, so a counter of open walks
 * decides when emptied entries can be dropped.
 */
#include "game/velmora/VelmoraEventListener.h"

#include <algorithm>

namespace CorvaneCommon::VelmoraGames {

void VelmoraEventListener::StartListening() {
    // Without a current service the flag stays false, so a later call can still subscribe.
    if (_started) return;
    eng::ISubscriptionService* service = eng::SubscriptionService::Current();
    if (!service) return;
    _started = true;
    eng::SubscriptionListener listener;
    listener.uiVisible = [] { Instance().OnVelmoraUIVisible(); };
    listener.uiHidden = [] { Instance().OnVelmoraUIHidden(); };
    listener.playerAccessChanged = [](const eng::PlayerAccessEvent& e) { Instance().OnPlayerAccessChanged(e); };
    _subscription = service->AddListener(std::move(listener));
}

void VelmoraEventListener::StopListening() {
    _started = false;
    if (auto* service = eng::SubscriptionService::Current()) service->RemoveListener(_subscription);
    _subscription = 0;
}

void VelmoraEventListener::AddEventReceiver(IVelmoraEventReceiver* receiver) {
    if (std::find(_eventReceivers.begin(), _eventReceivers.end(), receiver) == _eventReceivers.end())
        _eventReceivers.push_back(receiver);
}

void VelmoraEventListener::RemoveEventReceiver(IVelmoraEventReceiver* receiver) {
    // A receiver may leave while an event is handed out: its entry is emptied, and dropped after.
    std::replace(_eventReceivers.begin(), _eventReceivers.end(), receiver, static_cast<IVelmoraEventReceiver*>(nullptr));
    // During a walk the null entry stays, because erasing shifts positions. With A, B, C, if A
    // left during its own call, B would move to position 0 while the walk went on to 1, and B
    // would miss the event.
    if (_walking == 0) std::erase(_eventReceivers, nullptr);
}

void VelmoraEventListener::Forget(IVelmoraEventReceiver* receiver) {
    if (_instance) _instance->RemoveEventReceiver(receiver);
}

template <class F>
void VelmoraEventListener::ForEachReceiver(F&& f) {
    // By position, reading the length anew: receivers may join while an event is handed out.
    ++_walking;
    for (std::size_t i = 0; i < _eventReceivers.size(); ++i)
        if (IVelmoraEventReceiver* receiver = _eventReceivers[i]) f(*receiver);
    // A nested walk ends with the count at 1 and leaves the nulls for the outer walk.
    if (--_walking == 0) std::erase(_eventReceivers, nullptr);
}

void VelmoraEventListener::OnVelmoraUIVisible() { ForEachReceiver([](IVelmoraEventReceiver& r) { r.OnVelmoraUIVisible(); }); }
void VelmoraEventListener::OnVelmoraUIHidden() { ForEachReceiver([](IVelmoraEventReceiver& r) { r.OnVelmoraUIHidden(); }); }
void VelmoraEventListener::OnPlayerAccessChanged(const eng::PlayerAccessEvent& event) {
    ForEachReceiver([&](IVelmoraEventReceiver& r) { r.OnPlayerAccessChanged(event); });
}

} // namespace CorvaneCommon::VelmoraGames
