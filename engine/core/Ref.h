#pragma once
// Ref<T>: a weak handle to an object that reads as null once the object is
// destroyed, and then compares equal to null. T may be an interface that a
// component implements.
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace eng {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Assign(target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : _ptr(other._ptr), _anchor(other._anchor) {}

    Ref& operator=(T* target) { Assign(target); return *this; }
    Ref& operator=(std::nullptr_t) { _ptr = nullptr; _anchor.reset(); return *this; }

    T* get() const { return (_anchor && _anchor->alive) ? _ptr : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }

    template <class U>
    bool operator==(const Ref<U>& o) const { return static_cast<const void*>(AsObject()) == static_cast<const void*>(o.AsObject()); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* p) const { return get() == p; }

    // The target as the object it lives in (for identity across interface views).
    const Object* AsObject() const {
        T* p = get();
        if (!p) return nullptr;
        if constexpr (std::is_base_of_v<Object, T>) return p;
        else return dynamic_cast<const Object*>(p);
    }

private:
    template <class U> friend class Ref;

    void Assign(T* target) {
        _ptr = target;
        _anchor.reset();
        if (!target) return;
        const Object* obj;
        if constexpr (std::is_base_of_v<Object, T>) obj = target;
        else obj = dynamic_cast<const Object*>(target);
        if (obj) _anchor = obj->anchor();
        else _ptr = nullptr;
    }

    T* _ptr = nullptr;
    std::shared_ptr<ObjectAnchor> _anchor;
};

} // namespace eng

template <class T>
struct std::hash<eng::Ref<T>> {
    std::size_t operator()(const eng::Ref<T>& r) const noexcept { return std::hash<const void*>()(r.AsObject()); }
};
