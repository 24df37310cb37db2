/*
 * Turns a located file into its path below the resources folder without extension, and falls back
 * to the given name when any step fails.
 */
#include "engine/render/ResourceNames.h"

#include "engine/scene/Resources.h"
#include "engine/store/Folders.h"

namespace eng {

std::string CanonicalResourceName(std::string_view name) {
    auto file = Resources::Locate(name);
    if (!file) return std::string(name);
    std::error_code ec;
    auto rel = std::filesystem::relative(*file, Folders::AssetsPath() / "resources", ec);
    if (ec || rel.empty()) return std::string(name);
    std::string stem = rel.filename().string();
    // Cuts at the first dot of the file name: "Floor.mat.json" gives "Floor".
    stem = stem.substr(0, stem.find('.'));
    return (rel.parent_path() / stem).generic_string();
}

} // namespace eng
