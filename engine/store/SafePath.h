#pragma once
// The one checked way to build a path from outside input (account ids, file
// ids, names from data): each name is a single plain entry of its folder.
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class SafePath {
public:
    // folder/name, or nullopt (with a logged error naming the value) when the
    // name is empty, absolute, holds '/', '\\', a NUL or "..", is ".", or the
    // result would not lie inside the folder.
    static std::optional<std::filesystem::path> Join(const std::filesystem::path& folder, std::string_view name);

    // Join applied name by name: folder/a/b/c. No names gives the folder.
    static std::optional<std::filesystem::path> JoinAll(const std::filesystem::path& folder,
                                                        std::initializer_list<std::string_view> names);
    static std::optional<std::filesystem::path> JoinAll(const std::filesystem::path& folder,
                                                        const std::vector<std::string>& names);

    // The reason a name would be refused, or nullopt when it is acceptable.
    static std::optional<std::string> Problem(std::string_view name);
};

} // namespace eng
