#pragma once
// Delayed calls by name: after some seconds of game time, the action target
// of that name on a behaviour (bound as level data binds it) is called; a
// target that returns a routine has it started then. An unknown name is
// logged and nothing is scheduled. A pending call is a routine of its
// behaviour, so it ends with it (destroyed or deactivated) like any other.
#include <string>

namespace eng {

class Behaviour;

class DelayedCalls {
public:
    static void Invoke(Behaviour& owner, const std::string& targetName, float seconds);
    // Drops the owner's pending calls of that name / of every name.
    static void Cancel(Behaviour& owner, const std::string& targetName);
    static void CancelAll(Behaviour& owner);
    static bool IsInvoking(const Behaviour& owner, const std::string& targetName);

    // Forgets every pending call (the runtime's reset).
    static void Reset();
};

} // namespace eng
