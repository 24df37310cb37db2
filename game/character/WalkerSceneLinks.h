#pragma once
// What the walkers need of scene components that live in libraries above
// this one (crows, the totem, doors, pieces that move other pieces). They are
// reached by their registered type names, fields and action targets, as level
// data reaches them, so the walkers link none of those libraries.
#include <functional>

namespace eng { class Component; }

class BaseLocomotion;

class WalkerSceneLinks {
public:
    // Whether the component's registered type is, or derives from, the named type.
    static bool IsOfType(const eng::Component* component, const char* typeName);
    // A crow's walker ("AIController").
    static bool IsCrow(const BaseLocomotion* walker);
    // The totem companion's walker ("TotemPole").
    static bool IsTotem(const BaseLocomotion* walker);
    // Whether the totem stands higher than its cube; false until the totem answers it.
    static bool TotemIsHigherThanCube(const BaseLocomotion* totem);
    // The totem's answer, installed by its library when it loads.
    static inline std::function<bool(const BaseLocomotion*)> totemHigherThanCube;
    // A bool field read by name; `fallback` when the type has no bool field of that name.
    static bool ReadBool(const eng::Component* component, const char* field, bool fallback);
    // Runs an action target by name; false when the type has none.
    static bool RunTarget(eng::Component* component, const char* target);
};
