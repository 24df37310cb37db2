#pragma once
// assets/project.json: layer names (index = layer number, up to 32), tags and
// the list of scenes.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Project {
public:
    static int NameToLayer(std::string_view name);     // -1 when unknown
    static std::string LayerToName(int layer);          // "" when unnamed
    static const std::vector<std::string>& Tags();
    static const std::vector<std::string>& Scenes();
    static bool HasScene(std::string_view name);
    static void Reset();
};

struct LayerMask {
    // A mask of the named layers; unknown names are logged and skipped.
    static int GetMask(std::initializer_list<std::string_view> names);
    static constexpr int Everything() { return ~0; }
    static constexpr bool Contains(int mask, int layer) { return layer >= 0 && layer < 32 && (mask & (1 << layer)) != 0; }
};

} // namespace eng
