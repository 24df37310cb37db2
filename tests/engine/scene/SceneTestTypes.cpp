/*
 * Keeps one list of hook calls for the whole program and registers the fixture types. Recorders
 * append to the list, and CallsOf copies labels out of it. A runtime reset empties it, so a test
 * must read it before that.
 */
#include "SceneTestTypes.h"

#include "engine/core/Reset.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/Folders.h"

namespace scenetest {

std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

std::vector<std::string> CallsOf(const std::string& kind) {
    std::vector<std::string> out;
    // With the colon, kind "Start" picks "Start:a" and gives "a".
    const std::string prefix = kind + ":";
    for (auto& c : Calls())
        if (c.rfind(prefix, 0) == 0) out.push_back(c.substr(prefix.size()));
    return out;
}

void UseTestScenes() { eng::SceneManager::AddTestSceneFolder(eng::Folders::AssetsPath() / "scenes"); }

// After the world's reset, whose destroys are recorded too.
static const eng::ResetRegistration s_reset(100, [] { Calls().clear(); });

ENG_REGISTER_ENUM(TestColour, {{"Red", TestColour::Red}, {"Green", TestColour::Green}, {"Blue", TestColour::Blue}});
ENG_REGISTER_TYPE(TestRecorder);
ENG_REGISTER_TYPE(TestCrateBody);
ENG_REGISTER_TYPE(TestLink);
ENG_REGISTER_TYPE(TestGauge);

} // namespace scenetest
