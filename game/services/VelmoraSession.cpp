/*
 * One shared slot pairs the session pointer with the component that owns it, and Current hands the
 * pointer out only while the owner's Ref is still set.
 */
#include "game/services/VelmoraSession.h"

#include "engine/core/Reset.h"

namespace {
struct Slot {
    eng::Ref<eng::Behaviour> owner;
    IVelmoraSession* session = nullptr;
};
Slot& slot() {
    static Slot s;
    return s;
}
const eng::ResetRegistration s_reset(100, [] { slot() = Slot{}; });
} // namespace

IVelmoraSession* VelmoraSession::Current() { return slot().owner ? slot().session : nullptr; }

void VelmoraSession::Register(eng::Behaviour* owner, IVelmoraSession* session) { slot() = Slot{owner, session}; }

void VelmoraSession::Unregister(const eng::Behaviour* owner) {
    // Only the present owner can empty the slot, so a late call from a replaced owner leaves the
    // newer session in place.
    if (slot().owner.get() == owner) slot() = Slot{};
}

void GamerProfileIcon::Show() {
    if (IVelmoraSession* session = VelmoraSession::Current()) session->ShowVelmoraAccessButton(0);
}

void GamerProfileIcon::Hide() {
    if (IVelmoraSession* session = VelmoraSession::Current()) session->HideVelmoraAccessButton(0);
}
