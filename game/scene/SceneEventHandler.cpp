/*
 * Gives each callback a comparable identity and keeps the subscribers in a shared list that is
 * never changed in place. Add and Remove build a copy and swap it in, while Send holds the list it
 * started with, so callbacks may subscribe or unsubscribe freely.
 */
#include "game/scene/SceneEventHandler.h"

// The pointer's bytes go into a zeroed array, so comparing the whole array compares the pointers.
SceneEventHandler::EventHandler::EventHandler(void (*function)()) : _kind(Kind::Function), _call(function) {
    static_assert(sizeof(function) <= sizeof(_identity), "function pointer too large");
    std::memcpy(_identity.data(), &function, sizeof(function));
}

// The key alone is the identity: two different callables under one key count as equal.
SceneEventHandler::EventHandler::EventHandler(const void* key, std::function<void()> call)
    : _kind(Kind::Keyed), _object(key), _call(std::move(call)) {}

bool SceneEventHandler::EventHandler::operator==(const EventHandler& other) const {
    return _kind == other._kind && _object == other._object && _identity == other._identity;
}

void SceneEventHandler::Event::Add(EventHandler handler) {
    auto next = _subscribers ? std::make_shared<std::vector<EventHandler>>(*_subscribers)
                             : std::make_shared<std::vector<EventHandler>>();
    next->push_back(std::move(handler));
    _subscribers = std::move(next);
}

void SceneEventHandler::Event::Remove(const EventHandler& handler) {
    if (!_subscribers) return;
    // Searching from the back turns A, B, A into A, B when A is removed.
    for (auto i = _subscribers->size(); i-- > 0;) {
        if (!((*_subscribers)[i] == handler)) continue;
        auto next = std::make_shared<std::vector<EventHandler>>(*_subscribers);
        next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
        _subscribers = std::move(next);
        return;
    }
}

void SceneEventHandler::Send() {
    // The list as it is now; callbacks that subscribe or unsubscribe replace
    // the handler's list, not this one.
    auto subscribers = EventReceived._subscribers;
    if (!subscribers) return;
    for (const EventHandler& handler : *subscribers) handler();
}
