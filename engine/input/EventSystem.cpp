/*
 * Keeps enabled dispatchers in the order they were enabled and treats the front one as current.
 * Disabling the current one therefore promotes the next, and enabling it again puts it at the
 * back.
 */
#include "engine/input/EventSystem.h"

#include <algorithm>

#include "engine/core/Reset.h"
#include "engine/scene/Reflect.h"

namespace eng {

namespace {
std::vector<EventSystem*>& Enabled() {
    static std::vector<EventSystem*> list;
    return list;
}
const ResetRegistration s_reset(100, [] { Enabled().clear(); });
} // namespace

EventSystem* EventSystem::current() { return Enabled().empty() ? nullptr : Enabled().front(); }

// A destroyed dispatcher leaves the list even when it was never disabled.
EventSystem::~EventSystem() { std::erase(Enabled(), this); }

void EventSystem::OnEnable() {
    auto& list = Enabled();
    // A repeated enable keeps the existing place, so an instance is listed once.
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void EventSystem::OnDisable() { std::erase(Enabled(), this); }

void EventSystem::Reflect(TypeBuilder<EventSystem>& t) { t.Base<Behaviour>(); }
ENG_REGISTER_TYPE(EventSystem);

} // namespace eng
