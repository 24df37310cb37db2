#pragma once
// Who may cross a navigation link, and the flag sets that link making gives
// each kind of join. The values are stored in level data and never change.
#include <cstdint>

enum class NavAccessFlags : int {
    None = 0,
    Player = 1,
    Crow = 2,
    Totem = 4,
    Autowalker = 8,
    NotBlocked = 16,
    CrowGrounded = 32,
};

enum class NavAccessCombination : int {
    NoTotem = 1,
    Stairs = 17,
    Ladder = 17,
    Holes = 20,
    Walls = 26,
    Floors = 63,
};

constexpr NavAccessFlags operator|(NavAccessFlags a, NavAccessFlags b) {
    return static_cast<NavAccessFlags>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr NavAccessFlags operator&(NavAccessFlags a, NavAccessFlags b) {
    return static_cast<NavAccessFlags>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr NavAccessFlags operator~(NavAccessFlags a) { return static_cast<NavAccessFlags>(~static_cast<int>(a)); }
constexpr NavAccessFlags& operator|=(NavAccessFlags& a, NavAccessFlags b) { return a = a | b; }
constexpr NavAccessFlags& operator&=(NavAccessFlags& a, NavAccessFlags b) { return a = a & b; }
constexpr NavAccessFlags ToFlags(NavAccessCombination c) { return static_cast<NavAccessFlags>(static_cast<int>(c)); }
constexpr bool HasAnyFlag(NavAccessFlags a, NavAccessFlags b) { return (static_cast<int>(a) & static_cast<int>(b)) != 0; }

// A mover with this mask may cross a link with these flags exactly when the
// mask has no bit the flags lack.
constexpr bool NavAccessAdmits(NavAccessFlags mask, NavAccessFlags flags) {
    return (static_cast<int>(mask) & ~static_cast<int>(flags)) == 0;
}

// The heroine's mask for her reachable set: Player + NotBlocked.
inline constexpr NavAccessFlags kPlayerReachMask = NavAccessFlags::Player | NavAccessFlags::NotBlocked;
