/*
 * Finds resource and template files by name and keeps what was loaded from them. Each of the two
 * kinds has an index of its folder, built on first use and kept until Reset, so files added later
 * are not seen before then. Load in the header calls Locate, then Cached, and only on a miss the
 * type's ResourceTraits loader, followed by Store. The loaders return null on failure, which is
 * not cached, so a later Load tries again.
 */
#include "engine/scene/Resources.h"

#include <map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Reset.h"
#include "engine/store/Files.h"
#include "engine/store/Folders.h"

namespace eng {

namespace {
namespace fs = std::filesystem;

struct Index {
    fs::path root;
    std::map<std::string, fs::path, std::less<>> byName;   // path without extensions
    std::map<std::string, std::vector<fs::path>, std::less<>> byFileName;
};

struct ResourceState {
    std::optional<Index> resources;
    std::optional<Index> templates;
    // The type is part of the key because one file may be loaded both as text and as JSON, giving
    // two separate values.
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>> cache;
};

ResourceState& State() {
    static ResourceState s;
    return s;
}

const ResetRegistration s_reset(50, [] { Resources::Reset(); });

std::string StripExtensions(const std::string& fileName) {
    // Cuts at the first dot, not the last, so "Walk.clip.json" becomes "Walk".
    auto dot = fileName.find('.');
    return dot == std::string::npos ? fileName : fileName.substr(0, dot);
}

// Adds the files under root; names already taken by an earlier root stay theirs.
void AddToIndex(Index& idx, const fs::path& root) {
    std::error_code ec;
    if (!fs::is_directory(root, ec)) return;
    // An error while walking ends the loop; the files indexed up to then stay.
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        fs::path rel = fs::relative(it->path(), root);
        std::string file = StripExtensions(rel.filename().string());
        fs::path name = rel.parent_path() / file;
        // A file whose name is taken is left out of byFileName too, so it cannot make the short
        // name ambiguous.
        if (!idx.byName.emplace(name.generic_string(), it->path()).second) continue;
        idx.byFileName[file].push_back(it->path());
    }
}

const Index& GetIndex(bool templates) {
    auto& s = State();
    auto& slot = templates ? s.templates : s.resources;
    if (!slot) {
        slot.emplace();
        slot->root = Folders::AssetsPath() / (templates ? "templates" : "resources");
        AddToIndex(*slot, slot->root);
        // What the build writes (version and build records) comes after the assets' own.
        if (!templates) AddToIndex(*slot, Folders::BuildResourcesPath());
    }
    return *slot;
}
} // namespace

std::optional<fs::path> Resources::Locate(std::string_view name, bool templates) {
    const Index& idx = GetIndex(templates);
    if (auto it = idx.byName.find(name); it != idx.byName.end()) return it->second;
    // A bare file name counts only when it is unique: with "a/Walk" and "b/Walk" indexed, "Walk"
    // finds nothing. A "Walk" directly under the root would already have matched as a full name
    // above.
    if (auto it = idx.byFileName.find(name); it != idx.byFileName.end() && it->second.size() == 1) return it->second.front();
    return std::nullopt;
}

std::shared_ptr<const void> Resources::Cached(std::type_index type, std::string_view name) {
    auto& c = State().cache;
    auto it = c.find({type, std::string(name)});
    return it == c.end() ? nullptr : it->second;
}

void Resources::Store(std::type_index type, std::string_view name, std::shared_ptr<const void> value) {
    State().cache[{type, std::string(name)}] = std::move(value);
}

void Resources::NotFound(std::string_view name) { Log::Error("Resource not found: \"" + std::string(name) + "\""); }

void Resources::UnloadUnused() {
    auto& c = State().cache;
    for (auto it = c.begin(); it != c.end();) {
        // A count of 1 means the cache holds the last reference; values still held elsewhere stay,
        // so later loads keep sharing them.
        if (it->second.use_count() == 1) it = c.erase(it);
        else ++it;
    }
}

void Resources::Reset() {
    auto& s = State();
    // This gives up only the cache's share: values held elsewhere live on, but the next load of
    // the same file makes a new one.
    s.cache.clear();
    s.resources.reset();
    s.templates.reset();
}

std::shared_ptr<TextAsset> ResourceTraits<TextAsset>::Load(const fs::path& file, const std::string& name) {
    auto text = Files::ReadAll(file);
    if (!text) return nullptr;
    // The name is the one used in the load that filled the cache. A later load of the file by
    // another name returns this same asset, still carrying the first name.
    return std::make_shared<TextAsset>(TextAsset{name, std::move(*text)});
}

static std::optional<Json> ParseJsonFile(const fs::path& file) {
    auto text = Files::ReadAll(file);
    // An unreadable file gives nothing without a message from here, while malformed JSON is
    // logged.
    if (!text) return std::nullopt;
    try {
        return Json::parse(*text);
    } catch (const std::exception& e) {
        Log::Error("Malformed JSON in " + file.string() + ": " + e.what());
        return std::nullopt;
    }
}

std::shared_ptr<JsonAsset> ResourceTraits<JsonAsset>::Load(const fs::path& file, const std::string& name) {
    auto j = ParseJsonFile(file);
    if (!j) return nullptr;
    return std::make_shared<JsonAsset>(JsonAsset{name, std::move(*j)});
}

std::shared_ptr<Template> ResourceTraits<Template>::Load(const fs::path& file, const std::string& name) {
    auto j = ParseJsonFile(file);
    if (!j) return nullptr;
    // The type checks run in this order because contains and the lookup by key need an object.
    if (!j->is_object() || !j->contains("object") || !(*j)["object"].is_object()) {
        Log::Error("Template " + file.string() + " has no \"object\" record");
        return nullptr;
    }
    // Only the inner "object" record is kept; anything beside it in the file is dropped.
    return std::make_shared<Template>(Template{name, std::move((*j)["object"])});
}

} // namespace eng
