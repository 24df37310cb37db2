#pragma once
// A multicast callback: handlers run in the order they were added, each
// under a key (the object it serves) so that it can be removed again. A
// handler added twice runs twice; Remove takes away the last one added with
// the key. Invoke walks a copy of the list, so handlers may add or remove
// handlers while it runs.
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace CorvaneCommon {

template <class... Args>
class CallbackList {
public:
    using Handler = std::function<void(Args...)>;

    void Add(const void* key, Handler handler) {
        auto next = std::make_shared<List>(_handlers ? *_handlers : List{});
        next->emplace_back(key, std::move(handler));
        _handlers = std::move(next);
    }
    void Remove(const void* key) {
        if (!_handlers) return;
        auto next = std::make_shared<List>(*_handlers);
        for (auto it = next->rbegin(); it != next->rend(); ++it)
            if (it->first == key) {
                next->erase(std::next(it).base());
                break;
            }
        _handlers = std::move(next);
    }
    std::size_t count() const { return _handlers ? _handlers->size() : 0; }
    void Clear() { _handlers.reset(); }

    template <class... CallArgs>
    void Invoke(CallArgs&&... args) const {
        std::shared_ptr<const List> list = _handlers;
        if (!list) return;
        for (const auto& entry : *list) entry.second(args...);
    }

private:
    using List = std::vector<std::pair<const void*, Handler>>;
    std::shared_ptr<const List> _handlers;
};

} // namespace CorvaneCommon
