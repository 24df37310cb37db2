#pragma once
// Action targets for the trigger tests: Mark counts calls by the probe
// object's name, Throw fails in the step that calls it.
#include <map>
#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "game/actions/ActionSequence.h"
#include "game/character/BaseLocomotion.h"

namespace eng {
class GameObject;
template <class T> class TypeBuilder;
}
class NavBrushComponent;

class BlockProbe : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<BlockProbe>& t);
    static std::map<std::string, int>& Calls();
    static int CallsOf(const std::string& name);

    void Mark();
    void Throw();
};

// A sequence of one call to BlockProbe.<method> on a probe object of that name.
ActionSequence ProbeSequence(const std::string& probeName, const std::string& method = "Mark");

// A walker that stands on whatever brush the test puts it on.
class StandingWalker : public BaseLocomotion {
public:
    static void Reflect(eng::TypeBuilder<StandingWalker>& t);
    eng::Ref<NavBrushComponent> standingOn;
    NavBrushComponent* lastValidBrush() const override { return standingOn.get(); }
    NavBrushComponent* targetBrush() const override { return standingOn.get(); }
    void Stop() override {}
};
