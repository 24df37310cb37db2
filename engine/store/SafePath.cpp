#include "engine/store/SafePath.h"

#include <cstdio>

#include "engine/core/Log.h"

namespace eng {
namespace fs = std::filesystem;

namespace {

// The refused value as it can be read in a log: control bytes are escaped.
std::string Printable(std::string_view text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '\\' || c == '"') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7f) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\x%02x", c);
            out += buffer;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// True when every element of `folder` starts `path` and `path` has more.
// Empty elements (from a trailing separator) are not counted.
bool StrictlyInside(const fs::path& folder, const fs::path& path) {
    std::vector<fs::path> outer, inner;
    for (const auto& part : folder)
        if (!part.empty() && part != ".") outer.push_back(part);
    for (const auto& part : path)
        if (!part.empty() && part != ".") inner.push_back(part);
    if (inner.size() <= outer.size()) return false;
    for (std::size_t i = 0; i < outer.size(); ++i)
        if (outer[i] != inner[i]) return false;
    for (std::size_t i = outer.size(); i < inner.size(); ++i)
        if (inner[i] == "..") return false;
    return true;
}

template <class Names>
std::optional<fs::path> JoinEach(const fs::path& folder, const Names& names) {
    fs::path result = folder;
    for (const auto& name : names) {
        auto next = SafePath::Join(result, name);
        if (!next) return std::nullopt;
        result = std::move(*next);
    }
    return result;
}

} // namespace

std::optional<std::string> SafePath::Problem(std::string_view name) {
    if (name.empty()) return "it is empty";
    if (name.find('\0') != std::string_view::npos) return "it holds a NUL";
    if (name.find('/') != std::string_view::npos) return "it holds '/'";
    if (name.find('\\') != std::string_view::npos) return "it holds '\\'";
    if (name == ".") return "it names the folder itself";
    // Any "..", not only the whole name: such names are never needed and some
    // file systems and tools treat them as a step up.
    if (name.find("..") != std::string_view::npos) return "it holds \"..\"";
    if (fs::path(name).is_absolute()) return "it is absolute";
    return std::nullopt;
}

std::optional<fs::path> SafePath::Join(const fs::path& folder, std::string_view name) {
    try {
        std::optional<std::string> problem = Problem(name);
        fs::path result;
        if (!problem) {
            result = folder / fs::path(name);
            // The name checks above should make this impossible; it stays as the
            // last word on what "inside" means.
            if (!StrictlyInside(folder.lexically_normal(), result.lexically_normal()))
                problem = "the result would leave the folder";
        }
        if (problem) {
            Log::Error("refused path name " + Printable(name) + " under '" + folder.string() + "': " + *problem);
            return std::nullopt;
        }
        return result;
    } catch (...) {
        Log::Error("refused path name " + Printable(name) + " under '" + folder.string() + "': it cannot be used");
        return std::nullopt;
    }
}

std::optional<fs::path> SafePath::JoinAll(const fs::path& folder, std::initializer_list<std::string_view> names) {
    return JoinEach(folder, names);
}

std::optional<fs::path> SafePath::JoinAll(const fs::path& folder, const std::vector<std::string>& names) {
    return JoinEach(folder, names);
}

} // namespace eng
