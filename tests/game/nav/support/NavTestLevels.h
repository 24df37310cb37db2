#pragma once
// Generated navigation levels for tests and benchmarks: a plain description
// (brushes, boundaries, pieces, blocker planes and volumes, permanent pairs
// and a list of moves) that can be built into scene objects any number of
// times, so the same level can be given to two implementations.
#include <cstdint>
#include <random>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/math/Math.h"
#include "game/nav/NavBoundaryComponent.h"
#include "game/nav/NavBrushComponent.h"

namespace eng {
class GameObject;
}
class NavBlockerPlane;
class NavBlockerVolume;
class NavBrushLink;

namespace navtest {

// Joins texts and numbers (appending, which keeps g++ 12's -Wrestrict quiet).
template <class... Parts>
std::string Cat(const Parts&... parts) {
    std::string out;
    auto add = [&](const auto& p) {
        if constexpr (std::is_arithmetic_v<std::decay_t<decltype(p)>>) out += std::to_string(p);
        else out += p;
    };
    (add(parts), ...);
    return out;
}

struct BoundaryDesc {
    eng::Vector3 local{0.0f};
    int zone = 0;
    NavBoundaryComponent::FrontFaceMode mode = NavBoundaryComponent::FrontFaceMode::WhenFront;
};

struct BrushDesc {
    int piece = 0; // the object the brush sits on; piece 0 never moves
    eng::Vector3 localPos{0.0f};
    eng::Vector3 euler{0.0f};
    eng::Vector3 normal{0.0f, 1.0f, 0.0f};
    NavBrushComponent::Type type = NavBrushComponent::Type::Flat;
    bool isStatic = false;
    int chunk = 0;
    int zone = 0;
    bool active = true;
    // A brush under another brush's object (whose boundaries it then also
    // lists): the index of that earlier brush, -1 for none. Its position and
    // rotation stay relative to the piece.
    int parentBrush = -1;
    std::vector<BoundaryDesc> bounds;
};

struct PlaneDesc {
    eng::Vector3 pos{0.0f};
    eng::Vector3 euler{0.0f};
    float width = 1, height = 1;
};

struct VolumeDesc {
    eng::Vector3 pos{0.0f};
    eng::Vector3 size{1.0f};
    bool enabled = true;
};

struct PermanentDesc {
    int brushA, boundA, brushB, boundB;
};

struct MoveStep {
    struct PieceMove {
        int piece;
        eng::Vector3 pos;
        eng::Vector3 euler;
    };
    std::vector<PieceMove> pieces;
    std::vector<std::pair<int, bool>> brushActive;
    std::vector<std::pair<int, bool>> volumeEnabled;
    struct ZoneEdit {
        int brush, bound, zone;
    };
    std::vector<ZoneEdit> zones;
    // Permanent pairs made (ConnectTo) or, with brushB -1, cleared on one side.
    std::vector<PermanentDesc> connect;
};

struct LevelDesc {
    std::vector<eng::Vector3> piecePos{eng::Vector3(0.0f)};
    std::vector<BrushDesc> brushes;
    std::vector<PlaneDesc> planes;
    std::vector<VolumeDesc> volumes;
    std::vector<PermanentDesc> permanents;
    std::vector<MoveStep> steps;
};

// Lattice: an exact grid (many equal costs, so ties decide the expansion order).
enum class Kind { FlatGrid, Stairs, Layers, Mixed, Lattice };
const char* KindName(Kind k);

// A level of about n brushes. Mixed levels move pieces between rescans.
LevelDesc Generate(Kind kind, int n, std::uint32_t seed, double staticShare = 0.0);
// A w x h grid of flat 1 x 1 tiles in the pan x-y plane with four
// boundaries each, all joined to their neighbours (the benchmark's level).
LevelDesc Grid(int n, double staticShare, std::uint32_t seed);

struct BuiltLevel {
    std::vector<eng::GameObject*> pieces;
    std::vector<NavBrushComponent*> brushes;
    std::vector<std::vector<NavBoundaryComponent*>> bounds;
    std::vector<NavBlockerPlane*> planes;
    std::vector<NavBlockerVolume*> volumes;
    std::unordered_map<const NavBoundaryComponent*, std::pair<int, int>> boundaryIds;
    std::unordered_map<const NavBrushComponent*, int> brushIds;

    void Apply(const MoveStep& step);
    // Deactivates the brushes the description marks inactive (after the
    // graph was built, so that they belong to it).
    void ApplyInitialActivity(const LevelDesc& desc);
    int BrushId(const NavBrushComponent* b) const;
};

// Builds the level under a root object named after the prefix.
BuiltLevel Build(const LevelDesc& desc, const std::string& prefix);

// The links of every boundary, by brush and boundary number: what link
// making produced, comparable between two builds of one level.
struct LinkEnd {
    int brush, bound;
    int flags;
    bool isStatic;
    int blockingMask;
    bool operator==(const LinkEnd&) const = default;
};
using LinkTable = std::vector<std::vector<std::vector<LinkEnd>>>;
LinkTable Links(const BuiltLevel& level);
std::string Describe(const LinkTable& t, int brush, int bound);
std::size_t CountLinkEnds(const LinkTable& t);

// A tile with four boundaries half a unit from its centre in pan x-y.
NavBrushComponent* MakeTile(const std::string& name, eng::Vector3 pos, eng::Transform* parent = nullptr);
// A brush with boundaries at the given local offsets.
NavBrushComponent* MakeBrush(const std::string& name, eng::Vector3 pos, const std::vector<eng::Vector3>& boundaries,
                             eng::Transform* parent = nullptr);
NavBoundaryComponent* BoundaryAt(NavBrushComponent* brush, int index);

} // namespace navtest
