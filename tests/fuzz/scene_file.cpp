// Fuzz target: the scene-file loader building a level from whatever JSON text
// a scene file holds, with every component type of the game registered, then
// the level's first frames, a pause, and copies of its objects made through
// the loader. A file the loader refuses is logged; the scene then stays empty.
//
// `fuzz_scene_file --dump-dict=FILE` writes a fuzzing dictionary of the
// registered type and field names and of the file's keys, and exits;
// `fuzz_scene_file --dump-seeds=FOLDER` writes one small level per
// registered component type, holding that component with every field
// written out, and exits.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/World.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

// A level scene, so the components act as they do in a level.
const char* const kSceneName = "Keep Export";
// Copies of the first roots only: a large file would otherwise copy for long.
constexpr std::size_t kRootsCopied = 4;

std::string DictionaryEntry(const std::string& word) {
    std::string out = "\"\\\"";
    for (unsigned char c : word) {
        if (c == '"' || c == '\\') out += '\\';
        if (c < 0x20 || c >= 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\\\"\"";
}

// The file's keys and every registered type, field, target and message name.
std::set<std::string> Names() {
    std::set<std::string> words = {"objects", "id",       "name",     "layer",     "tag",   "active",   "position",
                                   "rotation", "scale",   "components", "children", "template", "type", "component",
                                   "ref",      "instance", "index",   "asset"};
    for (const eng::TypeInfo* t : eng::TypeRegistry::All()) {
        words.insert(t->name);
        for (const auto& f : t->fields) words.insert(f.name);
        for (const auto& m : t->targets) words.insert(m.name);
        for (const auto& m : t->messages) words.insert(m.name);
    }
    return words;
}

void DumpDictionary(const char* path) {
    std::ofstream out(path);
    for (const auto& w : Names()) out << DictionaryEntry(w) << "\n";
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", path);
        std::exit(1);
    }
    std::exit(0);
}

// A level root the components can find (ids past those Serialize gives).
const char* const kLevelRoot = R"({"id": 1000001, "name": "GameScene",
  "components": [{"type": "GameScene", "sceneNavManager": {"ref": 1000002}}],
  "children": [{"id": 1000002, "name": "NavManager", "components": [{"type": "NavManager"}]}]})";

void DumpSeeds(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    for (const eng::TypeInfo* type : eng::TypeRegistry::All()) {
        if (!type->isComponent || !type->create || type->name == "Transform") continue;
        eng::Json level = eng::Json::object();
        level["objects"] = eng::Json::array({eng::Json::parse(kLevelRoot)});
        {
            fuzz::Input input;
            eng::GameObject* go = eng::World::Get().CreateObject(type->name);
            go->AddComponent(*type);
            level["objects"].push_back(eng::SceneFile::Serialize(*go));
        }
        std::ofstream out(folder / ("type-" + type->name + ".scene.json"));
        out << level.dump(-1, ' ', false, eng::Json::error_handler_t::replace) << "\n";
        if (!out) {
            std::fprintf(stderr, "cannot write into %s\n", folder.c_str());
            std::exit(1);
        }
    }
    std::exit(0);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    for (int i = 1; i < *argc; ++i) {
        const std::string arg = (*argv)[i];
        for (const std::string flag : {"--dump-dict=", "--dump-seeds="}) {
            if (arg.rfind(flag, 0) != 0) continue;
            const std::string value = arg.substr(flag.size());
            if (flag == "--dump-dict=") DumpDictionary(value.c_str());
            else DumpSeeds(value);
        }
    }
    return 0;
}

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize, unsigned seed) {
    static const std::vector<std::string> words = [] {
        const auto names = Names();
        return std::vector<std::string>(names.begin(), names.end());
    }();
    return fuzz::MutateJson(data, size, maxSize, seed, words);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input input;
    const eng::Json file = eng::Json::parse(fuzz::Text(data, size), nullptr, false);
    if (file.is_discarded()) return 0; // the loader reads only JSON (its parse errors are logged)
    eng::World& world = eng::World::Get();
    if (!world.ChangeSceneNow(kSceneName, [&](eng::Scene& s) { return eng::SceneFile::Build(file, s, "Fuzzed.scene.json"); }))
        return 0;
    world.RunFrames(2);
    world.ApplicationPause(true);
    world.ApplicationPause(false);

    const std::vector<eng::GameObject*> roots = world.activeScene().roots();
    std::vector<eng::Ref<eng::GameObject>> copied;
    for (std::size_t i = 0; i < roots.size() && i < kRootsCopied; ++i) copied.emplace_back(roots[i]);
    for (auto& root : copied) {
        if (!root) continue; // destroyed by what ran before
        (void)eng::SceneFile::Serialize(*root.get()).dump(-1, ' ', false, eng::Json::error_handler_t::replace);
        (void)eng::SceneFile::Instantiate(*root.get());
    }
    world.RunFrame(1.0f / 60);
    return 0;
}
