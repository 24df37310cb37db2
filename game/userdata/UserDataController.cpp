/*
 * Keeps one controller, built on first use; a registered reset destroys it, so the next Instance
 * call builds another and older references no longer hold.
 */
#include "game/userdata/UserDataController.h"

#include <memory>

#include "engine/core/Reset.h"

namespace {
std::unique_ptr<UserDataController>& Slot() {
    static std::unique_ptr<UserDataController> instance;
    return instance;
}
const eng::ResetRegistration s_reset(100, [] { Slot().reset(); });
} // namespace

UserDataController& UserDataController::Instance() {
    if (!Slot()) Slot().reset(new UserDataController());
    return *Slot();
}

void UserDataController::Initialise() {}

void UserDataController::Save() {}
