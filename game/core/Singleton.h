#pragma once
// Singleton<T>: a plain object created with its parameterless constructor on
// first use and kept for the run (tests start without it: the runtime reset
// drops it). A T with a protected constructor befriends Singleton<T>.
#include <memory>

#include "engine/core/Reset.h"

namespace CorvaneCommon {

template <class T>
class Singleton {
public:
    static T& Instance() {
        if (!_instance) {
            RegisterReset();
            _instance.reset(new T());
        }
        return *_instance;
    }

protected:
    Singleton() = default;
    static inline std::unique_ptr<T> _instance;

private:
    static void RegisterReset() {
        static const bool registered = [] {
            eng::RegisterReset(100, [] { _instance.reset(); });
            return true;
        }();
        (void)registered;
    }
};

} // namespace CorvaneCommon
