/*
 * Holds the current services in one slot that Set replaces and a reset empties. Current() lends a
 * raw pointer, which does not keep the services alive.
 */
#include "game/services/OnlineServices.h"

#include "engine/core/Reset.h"

namespace {
std::shared_ptr<IOnlineServices> s_current;
const eng::ResetRegistration s_reset(100, [] { s_current.reset(); });
} // namespace

IOnlineServices* OnlineServices::Current() { return s_current.get(); }

void OnlineServices::Set(std::shared_ptr<IOnlineServices> services) { s_current = std::move(services); }
