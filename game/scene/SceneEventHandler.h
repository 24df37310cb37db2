#pragma once
// The multicast event of one SceneEvent value. Subscribers run in the order
// they were added; one added twice runs twice; removing takes away its last
// added occurrence. Adding and removing replace the whole list, so a Send in
// progress runs on the list it began with.
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

class SceneEventHandler {
public:
    // A subscriber: a callable that knows which callback it is, so that the
    // same callback can be removed again.
    class EventHandler {
    public:
        // A free function.
        EventHandler(void (*function)());
        // A method of an object.
        template <class T, class M>
        EventHandler(T* object, void (M::*method)()) {
            static_assert(std::is_base_of_v<M, T>, "the method must belong to the object's class");
            static_assert(sizeof(method) <= sizeof(_identity), "method pointer too large");
            M* target = object;
            _kind = Kind::Method;
            _object = static_cast<const void*>(target);
            std::memcpy(_identity.data(), &method, sizeof(method));
            _call = [target, method] { (target->*method)(); };
        }
        // Any callable, identified by `key` (for a lambda: the object it serves, or any token).
        EventHandler(const void* key, std::function<void()> call);

        void operator()() const { _call(); }
        bool operator==(const EventHandler& other) const;

    private:
        enum class Kind { Function, Method, Keyed };
        Kind _kind = Kind::Keyed;
        const void* _object = nullptr;
        std::array<unsigned char, 2 * sizeof(void*)> _identity{};
        std::function<void()> _call;
    };

    class Event {
    public:
        void Add(EventHandler handler);
        // Removes the last added occurrence; nothing when it is not subscribed.
        void Remove(const EventHandler& handler);
        Event& operator+=(EventHandler handler) { Add(std::move(handler)); return *this; }
        Event& operator-=(const EventHandler& handler) { Remove(handler); return *this; }
        std::size_t count() const { return _subscribers ? _subscribers->size() : 0; }

    private:
        friend class SceneEventHandler;
        std::shared_ptr<const std::vector<EventHandler>> _subscribers;
    };

    Event EventReceived;

    // Calls the subscribers in order; nothing when there are none.
    void Send();
};
