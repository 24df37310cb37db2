/*
 * Keeps one table of names and values per enumeration type, filled when an ENG_REGISTER_ENUM
 * object is constructed and searched from the front in either direction. Until then the table is
 * empty, so EnumName falls back to the number and EnumParse gives nothing.
 */
#pragma once
// Names of enumeration values, for level data and stored text.
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

template <class E>
struct EnumTable {
    // Built on first use, so a registration running during static initialisation finds a live
    // vector whichever source file starts first.
    static std::vector<std::pair<std::string, long long>>& Entries() {
        static std::vector<std::pair<std::string, long long>> entries;
        return entries;
    }
    static bool Registered() { return !Entries().empty(); }
    static std::optional<E> Parse(std::string_view name) {
        for (auto& [n, v] : Entries())
            if (n == name) return static_cast<E>(v);
        return std::nullopt;
    }
    // When two names share a value the one listed first is returned, while Parse accepts both.
    static std::optional<std::string> Name(E value) {
        for (auto& [n, v] : Entries())
            if (v == static_cast<long long>(value)) return n;
        return std::nullopt;
    }
    static bool IsDefined(long long value) {
        for (auto& e : Entries())
            if (e.second == value) return true;
        return false;
    }
    // Values in declaration order.
    static std::vector<E> Values() {
        std::vector<E> out;
        for (auto& e : Entries()) out.push_back(static_cast<E>(e.second));
        return out;
    }
};

template <class E>
struct EnumRegistration {
    EnumRegistration(std::initializer_list<std::pair<const char*, E>> values) {
        auto& entries = EnumTable<E>::Entries();
        // A repeated registration replaces the table instead of doubling its entries.
        entries.clear();
        for (auto& [n, v] : values) entries.emplace_back(n, static_cast<long long>(v));
    }
};

// The value's name, or its number when it has none.
template <class E>
std::string EnumName(E value) {
    if (auto n = EnumTable<E>::Name(value)) return *n;
    return std::to_string(static_cast<long long>(value));
}

template <class E>
std::optional<E> EnumParse(std::string_view name) {
    return EnumTable<E>::Parse(name);
}

} // namespace eng

#define ENG_CONCAT_INNER(a, b) a##b
#define ENG_CONCAT(a, b) ENG_CONCAT_INNER(a, b)
// ENG_REGISTER_ENUM(SceneEvent, {{"ReachedExit", SceneEvent::ReachedExit}, ...});
#define ENG_REGISTER_ENUM(E, ...) \
    static const ::eng::EnumRegistration<E> ENG_CONCAT(s_enumRegistration_, __LINE__)(__VA_ARGS__)
