#pragma once
// Every process-wide piece of the runtime registers how to return to its
// first state; tests call ResetRuntime() before each test.
#include <functional>

namespace eng {

// Lower order runs first. Registration happens from static initialisers.
void RegisterReset(int order, std::function<void()> reset);
void ResetRuntime();

struct ResetRegistration {
    ResetRegistration(int order, std::function<void()> reset) { RegisterReset(order, std::move(reset)); }
};

} // namespace eng
