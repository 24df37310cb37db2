#pragma once
// Action targets for the sequence tests: each call writes "<object>@<frame>"
// (or a named moment) into one shared log.
#include <string>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }

class ActionProbe : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<ActionProbe>& t);
    static std::vector<std::string>& Log();
    static void Note(const std::string& what);

    // Returns nothing.
    void Mark();
    // Notes its start, waits two frames, notes its end.
    eng::Routine WaitTwoFrames();
    // Notes A, waits a second of game time, notes B.
    eng::Routine AThenASecondThenB();
    // Only hands over another routine (which would note "inner").
    eng::Routine OnlyNested();
    // A restore of its own inside the one running: fast-forwards the sibling
    // sequence on the object named "NestedSequence".
    void NestedRestore();
    // Destroys its own object.
    void DestroyMe();
};

// Derived, so binding by the base type's name finds its targets too.
class DerivedProbe : public ActionProbe {
public:
    static void Reflect(eng::TypeBuilder<DerivedProbe>& t);
};
