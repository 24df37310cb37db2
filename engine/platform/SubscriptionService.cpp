/*
 * Holds the one current service and queues what it has to deliver. Answers and events go through
 * Defer into _deferred, and Update, run by an Input-phase frame hook, empties that queue in order.
 * Set installs the service together with its hook, and Clear takes both away.
 */
#include "engine/platform/SubscriptionService.h"

#include <utility>

#include "engine/core/Reset.h"
#include "engine/scene/World.h"

namespace eng {

namespace {
struct Current {
    std::shared_ptr<ISubscriptionService> service;
    int hookId = 0;
};
Current& current() {
    static Current c;
    return c;
}
void Clear() {
    auto& c = current();
    if (c.hookId != 0) World::Get().RemoveHook(c.hookId);
    c = Current{};
}
const ResetRegistration s_reset(100, [] { Clear(); });
} // namespace

std::size_t ISubscriptionService::AddListener(SubscriptionListener listener) {
    const std::size_t id = _nextListener++;
    _listeners.emplace(id, std::move(listener));
    return id;
}

void ISubscriptionService::RemoveListener(std::size_t id) { _listeners.erase(id); }

void ISubscriptionService::Defer(std::function<void()> delivery) { _deferred.push_back(std::move(delivery)); }

void ISubscriptionService::Update() {
    // Deliveries made while delivering wait for the next update.
    auto batch = std::exchange(_deferred, {});
    // The batch was taken out first, so a delivery that defers more work does not change the
    // vector being walked.
    for (auto& delivery : batch) delivery();
}

template <class F>
void ISubscriptionService::ForEachListener(F&& f) {
    // A listener may remove listeners while it runs: walk a copy.
    const auto listeners = _listeners;
    // Ids only grow and the map is sorted by id, which gives the order added. A listener removed
    // during the walk still gets this event, because the copy holds it.
    for (const auto& [id, listener] : listeners) f(listener);
}

void ISubscriptionService::RaiseUiVisible() {
    Defer([this] { ForEachListener([](const SubscriptionListener& l) { if (l.uiVisible) l.uiVisible(); }); });
}
void ISubscriptionService::RaiseUiHidden() {
    Defer([this] { ForEachListener([](const SubscriptionListener& l) { if (l.uiHidden) l.uiHidden(); }); });
}
void ISubscriptionService::RaisePlayerAccessChanged(const PlayerAccessEvent& event) {
    // The event is captured by value because the caller's reference may be gone by the next
    // Update.
    Defer([this, event] {
        ForEachListener([&](const SubscriptionListener& l) {
            if (l.playerAccessChanged) l.playerAccessChanged(event);
        });
    });
}

ISubscriptionService* SubscriptionService::Current() { return current().service.get(); }

void SubscriptionService::Set(std::shared_ptr<ISubscriptionService> service) {
    // Removes the old hook first, so replacing a service leaves one hook and passing null leaves
    // none.
    Clear();
    if (!service) return;
    current().service = std::move(service);
    current().hookId = World::Get().AddHook(FramePhase::Input, [] {
        // Looks the service up every frame rather than capturing it, so the hook does not keep it
        // alive.
        if (auto* s = SubscriptionService::Current()) s->Update();
    });
}

} // namespace eng
