#pragma once
// For routines that step another routine by hand (action sequences do):
// GAME_RELAY_YIELD(inner) yields, from the calling routine, what `inner` has
// just yielded, so that the scheduler waits for the same thing. A nested
// routine is handed over whole, so it runs to its end (its first step at
// once) before the calling routine is stepped again.
#include <memory>
#include <variant>

#include "engine/routine/Routine.h"

#define GAME_RELAY_YIELD(inner)                                                                  \
    do {                                                                                         \
        const ::eng::Routine::Yield& relayed_ = (inner).Current();                               \
        if (auto* nested_ = std::get_if<std::shared_ptr<::eng::Routine>>(&relayed_))             \
            co_yield std::move(**nested_);                                                       \
        else if (auto* seconds_ = std::get_if<::eng::Seconds>(&relayed_))                        \
            co_yield *seconds_;                                                                  \
        else if (auto* real_ = std::get_if<::eng::RealSeconds>(&relayed_))                       \
            co_yield *real_;                                                                     \
        else if (auto* until_ = std::get_if<::eng::Until>(&relayed_))                            \
            co_yield *until_;                                                                    \
        else if (auto* while_ = std::get_if<::eng::While>(&relayed_))                            \
            co_yield *while_;                                                                    \
        else if (auto* handle_ = std::get_if<::eng::RoutineHandle>(&relayed_))                   \
            co_yield *handle_;                                                                   \
        else                                                                                     \
            co_yield ::eng::NextFrame{};                                                         \
    } while (false)
