#pragma once
// Helpers of the finale and level-script tests: frames of 1/64 s, a scripted
// crow with its clips, body and head, a step that calls an action target,
// and a log of the clips a crow starts.
#include <functional>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "game/actions/TriggerAction.h"

namespace eng { class GameObject; }
class CrowFinale;

namespace FinaleFixture {
constexpr float kFrame = 1.0f / 64.0f;
void Frame();
void Frames(int n);
// Runs frames until the condition holds (at most a minute of them); whether it did.
bool RunUntil(const std::function<bool()>& done, int maxFrames = 64 * 60);
// A crow facing +z with the clips "Idle" (1 s), "Walk" (1 s, looping),
// "WalkDown" and "WalkUp" (0.5 s) and "Melt", a body renderer and a head
// half a unit up.
CrowFinale* Crow(const std::string& name, eng::Vector3 position);
// A step that calls the named action target of a component on the object.
TriggerAction Step(eng::GameObject* target, const std::string& component, const std::string& method);
} // namespace FinaleFixture

// The clips a crow starts, in order, from when the log is made.
class ClipLog {
public:
    explicit ClipLog(CrowFinale* crow);
    void Poll();
    std::vector<std::string> clips;

private:
    CrowFinale* _crow;
    std::vector<std::string> _playing;
};
