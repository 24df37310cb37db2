#pragma once
// Service<T>: base of components that register themselves as the one
// instance of their type. The slot is filled when a component awakes (a later
// one replaces an earlier one) and emptied only when the registered component
// itself is destroyed; a destroyed duplicate leaves it in place.
#include <typeindex>

#include "engine/core/Ref.h"
#include "engine/core/Reset.h"
#include "engine/scene/Behaviour.h"
#include "game/core/D.h"
#include "game/core/LogFilters.h"

template <class T>
class Service : public eng::Behaviour {
public:
    // The registered live component; logs an error and answers null when there is none.
    static T* Instance() {
        if (T* live = _instance.get()) return live;
        D::Error(CorvaneCommon::LogFilters::KestrowCommon, "Service is null!", std::type_index(typeid(T)));
        return nullptr;
    }
    // Whether a live component is registered; never logs.
    static bool IsValid() { return _instance.get() != nullptr; }

protected:
    // Subclasses that override these call them to keep the slot.
    void Awake() override {
        RegisterReset();
        _instance = static_cast<T*>(this);
    }
    void OnDestroy() override {
        if (_instance.AsObject() == static_cast<const eng::Object*>(this)) _instance = nullptr;
    }

    static inline eng::Ref<T> _instance;

    // Tests start with an empty slot.
    static void RegisterReset() {
        static const bool registered = [] {
            eng::RegisterReset(100, [] { _instance = nullptr; });
            return true;
        }();
        (void)registered;
    }
};
