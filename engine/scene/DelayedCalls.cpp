/*
 * Schedules named calls as routines of the owning behaviour, with a table of handles beside them
 * so that they can be cancelled or queried by name. Invoke resolves the name at once, then starts
 * a routine that waits and makes the call. The table never drives a call: it only remembers
 * handles, and finished ones are pruned as calls are added or cancelled.
 */
#include "engine/scene/DelayedCalls.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Reset.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"

namespace eng {

namespace {

struct Pending {
    std::string name;
    RoutineHandle handle;
};

// By the owner's instance id. Entries whose routine has ended (run, stopped,
// or gone with its owner) are dropped whenever the table is touched.
std::unordered_map<int, std::vector<Pending>>& Table() {
    static std::unordered_map<int, std::vector<Pending>> table;
    return table;
}

// Owners left with no entries are erased too; erase returns the next iterator, which keeps the
// loop valid.
void Prune() {
    auto& table = Table();
    for (auto it = table.begin(); it != table.end();) {
        std::erase_if(it->second, [](const Pending& p) { return p.handle.IsDone(); });
        it = it->second.empty() ? table.erase(it) : std::next(it);
    }
}

// Both pointers are kept across the wait, so the target record must stay in place until the call
// is made.
Routine DelayedCall(Behaviour* self, const TargetInfo* target, float seconds) {
    co_yield Seconds{seconds};
    if (std::optional<Routine> started = target->invoke(self)) self->StartRoutine(std::move(*started));
}

const ResetRegistration s_reset(100, [] { DelayedCalls::Reset(); });

} // namespace

void DelayedCalls::Invoke(Behaviour& owner, const std::string& targetName, float seconds) {
    const TypeInfo* type = owner.typeInfo();
    const TargetInfo* target = type ? type->FindTarget(targetName) : nullptr;
    if (!target) {
        Log::Error("Invoke: '" + owner.TypeName() + "' on '" + owner.objectName() + "' has no action target '" +
                       targetName + "'",
                   &owner);
        return;
    }
    Prune();
    RoutineHandle handle = owner.StartRoutine(DelayedCall(&owner, target, seconds));
    // A failed start gives an empty handle and is not recorded. Repeated calls with one name each
    // get their own entry, so two Invokes lead to two calls.
    if (handle && !handle.IsDone()) Table()[owner.GetInstanceID()].push_back({targetName, std::move(handle)});
}

void DelayedCalls::Cancel(Behaviour& owner, const std::string& targetName) {
    if (auto it = Table().find(owner.GetInstanceID()); it != Table().end())
        for (Pending& p : it->second)
            if (p.name == targetName) owner.StopRoutine(p.handle);
    // Runs after the stops, so the entries just ended are dropped in the same pass.
    Prune();
}

void DelayedCalls::CancelAll(Behaviour& owner) {
    if (auto it = Table().find(owner.GetInstanceID()); it != Table().end())
        for (Pending& p : it->second) owner.StopRoutine(p.handle);
    Prune();
}

bool DelayedCalls::IsInvoking(const Behaviour& owner, const std::string& targetName) {
    auto it = Table().find(owner.GetInstanceID());
    // Checks IsDone as well as the name, because a finished call stays in the table until the next
    // prune.
    return it != Table().end() && std::any_of(it->second.begin(), it->second.end(), [&](const Pending& p) {
               return p.name == targetName && !p.handle.IsDone();
           });
}

void DelayedCalls::Reset() { Table().clear(); }

} // namespace eng
