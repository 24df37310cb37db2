/*
 * Reads the project's layer, tag and scene names from project.json and answers lookups on them.
 * The file is read at the first query and the result is kept until Reset, after which the next
 * query reads it again. Layer numbers are positions in the list, and LayerMask turns them into
 * bits.
 */
#include "engine/scene/Project.h"

#include <algorithm>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Reset.h"
#include "engine/store/Files.h"
#include "engine/store/Folders.h"

namespace eng {
namespace {
struct ProjectData {
    std::vector<std::string> layers;
    std::vector<std::string> tags;
    std::vector<std::string> scenes;
};

std::optional<ProjectData>& Slot() {
    static std::optional<ProjectData> d;
    return d;
}

const ResetRegistration s_reset(50, [] { Project::Reset(); });

const ProjectData& Data() {
    auto& slot = Slot();
    if (slot) return *slot;
    ProjectData d;
    // These names stand when the file is absent or gives no layers; a "layers" entry replaces the
    // whole list.
    d.layers = {"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
    auto file = Folders::AssetsPath() / "project.json";
    if (auto text = Files::ReadAll(file)) {
        try {
            auto j = nlohmann::json::parse(*text);
            // Each list is assigned only once it has converted. If "tags" is malformed, the layers
            // already read are kept, while tags and scenes stay empty.
            if (j.contains("layers")) d.layers = j["layers"].get<std::vector<std::string>>();
            if (j.contains("tags")) d.tags = j["tags"].get<std::vector<std::string>>();
            if (j.contains("scenes")) d.scenes = j["scenes"].get<std::vector<std::string>>();
        } catch (const std::exception& e) {
            Log::Error("Malformed " + file.string() + ": " + e.what());
        }
    }
    if (d.layers.size() > 32) {
        Log::Error("project.json names more than 32 layers; the rest are ignored");
        // A mask is an int with one bit per layer, so numbers stop at 31.
        d.layers.resize(32);
    }
    slot = std::move(d);
    return *slot;
}
} // namespace

int Project::NameToLayer(std::string_view name) {
    // An empty entry marks an unnamed layer, so an empty name must not match one and return its
    // number.
    if (name.empty()) return -1;
    const auto& l = Data().layers;
    auto it = std::find(l.begin(), l.end(), name);
    return it == l.end() ? -1 : static_cast<int>(it - l.begin());
}

std::string Project::LayerToName(int layer) {
    const auto& l = Data().layers;
    return (layer >= 0 && layer < static_cast<int>(l.size())) ? l[layer] : std::string();
}

const std::vector<std::string>& Project::Tags() { return Data().tags; }
const std::vector<std::string>& Project::Scenes() { return Data().scenes; }

bool Project::HasScene(std::string_view name) {
    const auto& s = Data().scenes;
    return std::find(s.begin(), s.end(), name) != s.end();
}

// References handed out by Tags and Scenes point into this slot and dangle after the reset.
void Project::Reset() { Slot().reset(); }

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (auto n : names) {
        int layer = Project::NameToLayer(n);
        if (layer < 0) Log::Error("Unknown layer \"" + std::string(n) + "\"");
        else mask |= 1 << layer;
    }
    return mask;
}

} // namespace eng
