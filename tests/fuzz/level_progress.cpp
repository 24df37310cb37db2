// Fuzz target: the in-level progress text restored against a small level.
// The fuzzed bytes are the stored text; the level (its scene is named
// "Keep Export", so it is Keep) has strand S1 with checkpoints C1, C2, C3 and
// strand S2 with D1, D2 (D2 needs C1 first); each checkpoint's startup action
// runs a probe; C1 is the default checkpoint and the intro runs a probe too.
// Whatever the text, the level must start at some checkpoint, with the
// fast-forward over.
#include <string>

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/World.h"
#include "game/actions/TriggerAction.h"
#include "game/checkpoints/Checkpoint.h"
#include "game/checkpoints/LevelProgress.h"
#include "tests/fuzz/FuzzSupport.h"

// An action target that counts its runs.
class ProgressProbe : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<ProgressProbe>& t) {
        t.Base<eng::Behaviour>().Field("label", &ProgressProbe::label).Target("Record", &ProgressProbe::Record);
    }
    void Record() { ++runs; }
    std::string label;
    int runs = 0;
};
ENG_REGISTER_TYPE(ProgressProbe);

namespace {

std::string CheckpointObject(int id, const char* name, bool showIntro, const char* prior = "") {
    const std::string probe = std::to_string(id + 1), look = std::to_string(id + 2);
    return R"({"id": )" + std::to_string(id) + R"(, "name": ")" + name + R"(", "components": [
        {"type": "Checkpoint", "startupLookAtPoint": {"ref": )" + look + R"(},
         "showLevelIntroSequence": )" + (showIntro ? "true" : "false") + R"(, "priorCheckpoints": [)" + prior + R"(],
         "startupActions": {"actions": [{"type": "TriggerableAction", "target": {"ref": )" + probe +
           R"(}, "componentType": "ProgressProbe", "methodName": "Record"}]}}]},
      {"id": )" + probe + R"(, "name": "Probe)" + name + R"(", "components": [{"type": "ProgressProbe", "label": ")" +
           name + R"("}]},
      {"id": )" + look + R"(, "name": "Look)" + name + R"(", "components": [{"type": "CameraLookAtPoint"}]})";
}

const eng::Json& KeepLevel() {
    static const eng::Json level = eng::Json::parse(R"({"objects": [
      {"id": 1, "name": "GameScene", "components": [{"type": "GameScene", "sceneNavManager": {"ref": 2}}],
       "children": [{"id": 2, "name": "NavManager", "components": [{"type": "NavManager"}]}]},
      {"id": 3, "name": "Progress", "components": [{"type": "LevelProgress", "defaultCheckpoint": {"ref": 10},
                                                    "levelIntroSequence": {"ref": 5}}]},
      {"id": 5, "name": "Intro", "components": [{"type": "TriggerableActionSequence", "actions": {"actions": [
          {"type": "TriggerableAction", "target": {"ref": 6}, "componentType": "ProgressProbe", "methodName": "Record"}]}}]},
      {"id": 6, "name": "IntroProbe", "components": [{"type": "ProgressProbe", "label": "intro"}]},
      {"id": 7, "name": "S1", "components": [{"type": "LevelProgressStrand",
                                              "checkpoints": [{"ref": 10}, {"ref": 20}, {"ref": 30}]}]},
      {"id": 8, "name": "S2", "components": [{"type": "LevelProgressStrand", "checkpoints": [{"ref": 40}, {"ref": 50}]}]},
      )" + CheckpointObject(10, "C1", true) + ",\n" + CheckpointObject(20, "C2", true) + ",\n" +
                                                    CheckpointObject(30, "C3", false) + ",\n" +
                                                    CheckpointObject(40, "D1", true) + ",\n" +
                                                    CheckpointObject(50, "D2", true, R"({"ref": 10})") + "\n]}");
    return level;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input input;
    const std::string stored(fuzz::Text(data, size));
    const bool built = eng::World::Get().ChangeSceneNow(
        "Keep Export", [](eng::Scene& s) { return eng::SceneFile::Build(KeepLevel(), s, "Keep Export"); });
    FUZZ_CHECK(built, "the level does not build");
    eng::World::Get().RunFrame(1.0f / 60);

    LevelProgress::SaveGameIO::Save(stored, 12.5f);
    (void)LevelProgress::GetLastCheckpointLevel();
    Checkpoint* start = LevelProgress::FastForwardLevel();
    FUZZ_CHECK(start != nullptr, "the level starts at no checkpoint");
    FUZZ_CHECK(!TriggerAction::FastForward(), "the fast-forward did not end");
    eng::World::Get().RunFrames(2);
    return 0;
}
