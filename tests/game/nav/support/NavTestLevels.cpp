/*
 * Draws random navigation levels from a seed as plain descriptions, builds them into scene
 * objects, moves those objects between rescans and reads the finished links back as tables of
 * numbers. Brushes, boundaries, pieces and volumes are known by their index in the description;
 * Build fills its lists in the same order, so Apply and Links use the indices unchanged and two
 * builds of one description can be compared. A caller builds first, makes its graph, then applies
 * the initial activity and the move steps in turn.
 */
#include "NavTestLevels.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/nav/NavBlockerPlane.h"
#include "game/nav/NavBlockerVolume.h"
#include "game/nav/NavBrushLink.h"
#include "game/nav/NavEpoch.h"

using namespace eng;
using eng::Quaternion;

namespace navtest {

namespace {

using Type = NavBrushComponent::Type;
using Mode = NavBoundaryComponent::FrontFaceMode;

// One engine feeds all draws of a level, so the order of calls is part of the result: adding,
// removing or skipping a draw changes what comes after it for the same seed.
struct Rng {
    explicit Rng(std::uint32_t seed) : e(seed) {}
    std::mt19937 e;
    double U() { return std::uniform_real_distribution<double>(0.0, 1.0)(e); }
    float F(float a, float b) { return static_cast<float>(a + (b - a) * U()); }
    int I(int a, int b) { return std::uniform_int_distribution<int>(a, b)(e); }
    // U stays below 1, so P(0.0) is false and P(1.0) is true whatever is drawn. Either way one
    // value is used up.
    bool P(double p) { return U() < p; }
};

// The boundaries come out in the order right, left, up, down, half a unit from the centre before
// the jitter. Callers rely on there being four: move steps draw boundary numbers from 0 to 3.
std::vector<BoundaryDesc> FourBounds(Rng& r, float jitter, double frontShare, double zoneShare) {
    std::vector<BoundaryDesc> out;
    const Vector3 dirs[4] = {{0.5f, 0, 0}, {-0.5f, 0, 0}, {0, 0.5f, 0}, {0, -0.5f, 0}};
    for (const Vector3& d : dirs) {
        BoundaryDesc b;
        b.local = d + Vector3(r.F(-jitter, jitter), r.F(-jitter, jitter), 0.0f);
        // The second draw is made only if the first succeeds, so the number of draws per boundary
        // varies with the outcome.
        if (r.P(frontShare)) b.local.z = r.P(0.5) ? -0.2f : -0.6f;
        if (r.P(zoneShare)) b.zone = r.P(0.5) ? -1 : 1;
        double m = r.U();
        // One draw picks the mode by cumulative limits: 5% Never, the next 7% Always, the
        // remaining 88% WhenFront. A draw of 0.08 passes the first limit and gives Always.
        b.mode = m < 0.05 ? Mode::Never : (m < 0.12 ? Mode::Always : Mode::WhenFront);
        out.push_back(b);
    }
    return out;
}

// A single draw is held against rising limits, so the shares are the gaps between them: 8% Stairs,
// 4% each of Ladder, Hole and NoTotem, 80% Flat. A draw of 0.13 is past 0.12 and gives Hole.
Type RandomType(Rng& r) {
    double t = r.U();
    if (t < 0.08) return Type::Stairs;
    if (t < 0.12) return Type::Ladder;
    if (t < 0.16) return Type::Hole;
    if (t < 0.20) return Type::NoTotem;
    return Type::Flat;
}

// Needs the brushes in place, and at least one of them, since the permanent pairs are drawn from 0
// to count - 1. Counts grow with the level but start at one: 300 brushes give 2 planes, 2 volumes
// and 3 attempts at a pair.
void AddExtras(LevelDesc& d, Rng& r, float extentX, float extentY, float depth) {
    int count = static_cast<int>(d.brushes.size());
    for (int i = 0; i < std::max(1, count / 150); ++i)
        d.planes.push_back({Vector3(r.F(0, extentX), r.F(0, extentY), r.F(0, depth)),
                            Vector3(0, r.P(0.5) ? 90.0f : 0.0f, 0), r.F(0.5f, 3.0f), r.F(0.5f, 3.0f)});
    for (int i = 0; i < std::max(1, count / 120); ++i)
        d.volumes.push_back({Vector3(r.F(0, extentX), r.F(0, extentY), r.F(0, depth)),
                             Vector3(r.F(0.5f, 3.0f), r.F(0.5f, 3.0f), r.F(1.0f, 8.0f)), r.P(0.8)});
    // Marks the boundaries already taken, eight slots to a brush, so a boundary joins at most one
    // of these pairs. Boundary 2 of brush 3 has slot 26. A brush with more than eight boundaries
    // would run into the slots of the next.
    std::vector<char> used(static_cast<std::size_t>(count) * 8, 0);
    for (int i = 0; i < std::max(1, count / 80); ++i) {
        int a = r.I(0, count - 1), b = r.I(0, count - 1);
        // A rejected pair is not drawn again, so fewer pairs than attempts may come out.
        if (a == b) continue;
        int ka = r.I(0, static_cast<int>(d.brushes[a].bounds.size()) - 1);
        int kb = r.I(0, static_cast<int>(d.brushes[b].bounds.size()) - 1);
        if (used[a * 8 + ka] || used[b * 8 + kb]) continue;
        used[a * 8 + ka] = used[b * 8 + kb] = 1;
        d.permanents.push_back({a, ka, b, kb});
    }
}

} // namespace

const char* KindName(Kind k) {
    switch (k) {
    case Kind::FlatGrid: return "FlatGrid";
    case Kind::Stairs: return "Stairs";
    case Kind::Layers: return "Layers";
    case Kind::Mixed: return "Mixed";
    case Kind::Lattice: return "Lattice";
    }
    return "?";
}

LevelDesc Grid(int n, double staticShare, std::uint32_t seed) {
    Rng r(seed);
    LevelDesc d;
    // The smallest width whose square holds n tiles, filled row by row: n = 10 gives w = 4, with
    // two tiles in the third row.
    int w = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    for (int i = 0; i < n; ++i) {
        BrushDesc b;
        b.localPos = Vector3(static_cast<float>(i % w), static_cast<float>(i / w), r.F(0.0f, 0.05f));
        b.isStatic = r.P(staticShare);
        b.bounds = FourBounds(r, 0.0f, 0.0, 0.0);
        // The zero arguments above switch off jitter, depth offsets and zones, but FourBounds
        // still draws a mode at random. It is overwritten here so that no boundary of the grid is
        // Never or Always.
        for (auto& bd : b.bounds) bd.mode = Mode::WhenFront;
        d.brushes.push_back(b);
    }
    return d;
}

LevelDesc Generate(Kind kind, int n, std::uint32_t seed, double staticShare) {
    // Leaves before a generator is made here, as Grid seeds its own. The empty Lattice case below
    // just completes the switch.
    if (kind == Kind::Lattice) return Grid(n, staticShare, seed);
    Rng r(seed);
    LevelDesc d;
    int w = std::max(2, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n)))));
    switch (kind) {
    case Kind::FlatGrid: {
        for (int i = 0; i < n; ++i) {
            BrushDesc b;
            b.localPos = Vector3(static_cast<float>(i % w), static_cast<float>(i / w), r.F(0.0f, 1.5f));
            // One draw decides the turn: 5% a quarter turn about z, 3% a 60 degree tilt about x,
            // 2% a half turn about z, the rest unturned.
            double turn = r.U();
            if (turn < 0.05) b.euler = Vector3(0, 0, 90.0f);
            else if (turn < 0.08) b.euler = Vector3(60.0f, 0, 0);
            else if (turn < 0.10) b.euler = Vector3(0, 0, 180.0f);
            b.normal = r.P(0.3) ? Vector3(0, 0, -1) : Vector3(0, 1, 0);
            b.type = RandomType(r);
            b.isStatic = r.P(staticShare);
            // About a third of the tiles get a chunk by their column, eight columns to a chunk:
            // column 17 gives 1 + 17 / 8 = 3. The others keep chunk 0.
            b.chunk = r.P(0.3) ? 1 + (i % w) / 8 : 0;
            b.zone = r.P(0.05) ? 1 : 0;
            // Build does not act on this flag; it takes effect in ApplyInitialActivity.
            b.active = r.P(0.97);
            b.bounds = FourBounds(r, 0.12f, 0.15, 0.06);
            d.brushes.push_back(b);
        }
        AddExtras(d, r, static_cast<float>(w), static_cast<float>(w), 1.5f);
        break;
    }
    case Kind::Stairs: {
        // Flights of stairs tilted toward the viewer, joined to landings.
        int flights = std::max(1, n / 6);
        // n is an upper limit here. Whole flights of six are counted first, so n = 20 gives 3
        // flights and 18 brushes, while n = 4 gives one flight cut short by the inner test.
        for (int f = 0; f < flights && static_cast<int>(d.brushes.size()) < n; ++f) {
            float x = static_cast<float>(f % w) * 1.0f, y0 = static_cast<float>(f / w) * 5.0f;
            float tilt = r.P(0.5) ? 30.0f : -30.0f;
            for (int s = 0; s < 6 && static_cast<int>(d.brushes.size()) < n; ++s) {
                BrushDesc b;
                bool landing = s == 0 || s == 5;
                // 0.866 and 0.5 are the cosine and sine of 30 degrees, so neighbouring steps lie
                // one unit apart along the slope, the length of a tile, before the small random
                // depth is added.
                b.localPos = Vector3(x, y0 + static_cast<float>(s) * 0.866f, static_cast<float>(s) * 0.5f + r.F(0, 0.05f));
                b.euler = landing ? Vector3(0.0f) : Vector3(tilt, 0, 0);
                b.type = landing ? RandomType(r) : (r.P(0.85) ? Type::Stairs : Type::Ladder);
                b.isStatic = r.P(staticShare);
                b.bounds = FourBounds(r, 0.08f, 0.1, 0.03);
                d.brushes.push_back(b);
            }
        }
        AddExtras(d, r, static_cast<float>(w), static_cast<float>(n / w * 5 / 6 + 5), 4.0f);
        break;
    }
    case Kind::Layers: {
        // Grids stacked in depth, shifted by half a tile: tiles of different
        // layers meet on screen at many places.
        const int layers = 4;
        // Rounded down per layer, so the total is a multiple of four: n = 10 gives 2 tiles in each
        // layer, 8 in all, and n below 4 still gives one tile per layer.
        int per = std::max(1, n / layers);
        int lw = std::max(2, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(per)))));
        for (int l = 0; l < layers; ++l)
            for (int i = 0; i < per; ++i) {
                BrushDesc b;
                // The four layers take the four combinations of the shift: layer 0 none, layer 1
                // in x, layer 2 in y, layer 3 in both.
                float ox = (l % 2) ? 0.5f : 0.0f, oy = (l / 2 % 2) ? 0.5f : 0.0f;
                b.localPos = Vector3(static_cast<float>(i % lw) + ox, static_cast<float>(i / lw) + oy,
                                     static_cast<float>(l) * 3.0f + r.F(0, 0.2f));
                if (r.P(0.04)) b.euler = Vector3(0, 0, 90.0f);
                b.normal = r.P(0.5) ? Vector3(0, 0, -1) : Vector3(0, 1, 0);
                b.type = RandomType(r);
                b.isStatic = r.P(staticShare);
                b.zone = r.P(0.03) ? 1 : 0;
                b.bounds = FourBounds(r, 0.1f, 0.25, 0.04);
                // Now and then a tile sits under the object of the tile before it.
                if (!d.brushes.empty() && r.P(0.03)) b.parentBrush = static_cast<int>(d.brushes.size()) - 1;
                d.brushes.push_back(b);
            }
        AddExtras(d, r, static_cast<float>(lw), static_cast<float>(lw), 10.0f);
        break;
    }
    case Kind::Mixed: {
        // A grid cut into pieces of 4 x 4 tiles; piece 0 holds the static
        // tiles and never moves, the others slide and turn between rescans.
        int pw = std::max(1, w / 4);
        // One more than the moving pieces, as index 0 is the fixed piece that LevelDesc already
        // holds at the origin. A width of 10 gives pw = 2 and 5 pieces. The offset 1.5 is the
        // middle of columns 0 to 3, so a piece turns about the centre of its block.
        int piecesCount = pw * pw + 1;
        for (int p = 1; p < piecesCount; ++p)
            d.piecePos.push_back(Vector3(static_cast<float>((p - 1) % pw) * 4.0f + 1.5f,
                                         static_cast<float>((p - 1) / pw) * 4.0f + 1.5f, r.F(0.0f, 2.0f)));
        for (int i = 0; i < n; ++i) {
            BrushDesc b;
            Vector3 world(static_cast<float>(i % w), static_cast<float>(i / w), r.F(0.0f, 0.5f));
            // A share of 0, the default, means half here, so a mixed level has both static and
            // moving tiles to draw from.
            bool isStatic = r.P(staticShare > 0 ? staticShare : 0.5);
            // The minimum puts tiles beyond the last whole block into the last piece. With w = 10
            // and pw = 2, column 9 and row 5 give 1 + min(1, 2) + min(1, 1) * 2 = 4, the highest
            // valid index.
            int piece = isStatic ? 0 : 1 + std::min(pw - 1, (i % w) / 4) + std::min(pw - 1, (i / w) / 4) * pw;
            b.piece = piece;
            // Made relative to the piece, which starts unturned, so that the built tile lands on
            // its grid place.
            b.localPos = world - d.piecePos[static_cast<std::size_t>(piece)];
            b.isStatic = isStatic;
            b.type = RandomType(r);
            b.chunk = r.P(0.2) ? 1 + (i % 3) : 0;
            if (r.P(0.05)) b.euler = Vector3(0, 0, 90.0f);
            b.normal = r.P(0.4) ? Vector3(0, 0, -1) : Vector3(0, 1, 0);
            b.bounds = FourBounds(r, 0.1f, 0.15, 0.05);
            // The parent must sit on the same piece; otherwise moving one piece would drag along a
            // tile that belongs to another.
            if (!d.brushes.empty() && d.brushes.back().piece == piece && r.P(0.03))
                b.parentBrush = static_cast<int>(d.brushes.size()) - 1;
            d.brushes.push_back(b);
        }
        AddExtras(d, r, static_cast<float>(w), static_cast<float>(w), 2.5f);
        for (int s = 0; s < 4; ++s) {
            MoveStep step;
            for (int m = 0; m < std::max(1, piecesCount / 3); ++m) {
                int p = r.I(1, piecesCount - 1);
                // Steps start from the original position, not from where the previous step left
                // the piece, so offsets do not add up and pieces stay near their block. A piece
                // drawn twice in one step ends at its later entry.
                Vector3 base = d.piecePos[static_cast<std::size_t>(p)];
                float k = static_cast<float>(r.I(-1, 1));
                float turn = static_cast<float>(90 * r.I(0, 3));
                step.pieces.push_back({p, base + Vector3(k, r.P(0.3) ? 0.5f : 0.0f, r.F(-1.0f, 1.0f)), Vector3(0, 0, turn)});
            }
            for (int a = 0; a < std::max(1, n / 60); ++a) step.brushActive.push_back({r.I(0, n - 1), r.P(0.5)});
            for (std::size_t v = 0; v < d.volumes.size(); ++v)
                if (r.P(0.3)) step.volumeEnabled.push_back({static_cast<int>(v), r.P(0.5)});
            for (int z = 0; z < std::max(1, n / 50); ++z) {
                int b = r.I(0, n - 1);
                step.zones.push_back({b, r.I(0, static_cast<int>(d.brushes[static_cast<std::size_t>(b)].bounds.size()) - 1),
                                      r.P(0.5) ? 0 : 1});
            }
            for (int c = 0; c < 2; ++c) {
                int a = r.I(0, n - 1), b = r.I(0, n - 1);
                if (a == b) continue;
                // Three in ten entries carry -1 and clear the first boundary instead of joining
                // it. Unlike AddExtras, nothing checks for earlier pairs, so a step may also
                // rejoin a boundary that is already paired.
                step.connect.push_back({a, r.I(0, 3), r.P(0.3) ? -1 : b, r.I(0, 3)});
            }
            d.steps.push_back(step);
        }
        break;
    }
    case Kind::Lattice: break;
    }
    return d;
}

BuiltLevel Build(const LevelDesc& desc, const std::string& prefix) {
    BuiltLevel out;
    GameObject* root = GameObject::Create(prefix);
    for (std::size_t p = 0; p < desc.piecePos.size(); ++p) {
        GameObject* piece = GameObject::Create(Cat(prefix, "Piece", p));
        piece->transform()->SetParent(root->transform(), false);
        piece->transform()->SetLocalPosition(desc.piecePos[p]);
        out.pieces.push_back(piece);
    }
    for (std::size_t i = 0; i < desc.brushes.size(); ++i) {
        const BrushDesc& bd = desc.brushes[i];
        // Brush and boundary names carry no prefix, so two built levels hold objects of equal
        // names. Reach them through the returned lists rather than by name.
        GameObject* go = GameObject::Create(Cat("B", i));
        Transform* piece = out.pieces[static_cast<std::size_t>(bd.piece)]->transform();
        go->transform()->SetParent(piece, false);
        go->transform()->SetLocalPosition(bd.localPos);
        go->transform()->SetLocalEulerAngles(bd.euler);
        // The parent's index must be lower than i, because out.brushes holds just the brushes
        // built so far. The pose is read under the piece and written back after the change of
        // parent, so the description stays relative to the piece.
        if (bd.parentBrush >= 0) {
            Vector3 p = go->transform()->position();
            Quaternion q = go->transform()->rotation();
            go->transform()->SetParent(out.brushes[static_cast<std::size_t>(bd.parentBrush)]->transform(), false);
            go->transform()->SetPosition(p);
            go->transform()->SetRotation(q);
        }
        std::vector<NavBoundaryComponent*> bounds;
        for (std::size_t k = 0; k < bd.bounds.size(); ++k) {
            GameObject* bg = GameObject::Create(Cat("B", i, ".", k));
            bg->transform()->SetParent(go->transform(), false);
            bg->transform()->SetLocalPosition(bd.bounds[k].local);
            auto* bc = bg->AddComponent<NavBoundaryComponent>();
            bc->zone = bd.bounds[k].zone;
            bc->frontFaceEligibility = bd.bounds[k].mode;
            bounds.push_back(bc);
            out.boundaryIds[bc] = {static_cast<int>(i), static_cast<int>(k)};
        }
        // Added once the boundary children are in place, as in MakeBrush, so they can be found
        // from the moment the component exists.
        auto* brush = go->AddComponent<NavBrushComponent>();
        brush->normal = bd.normal;
        brush->type = bd.type;
        brush->isStatic = bd.isStatic;
        brush->chunkIndex = bd.chunk;
        brush->zone = bd.zone;
        out.brushes.push_back(brush);
        out.bounds.push_back(bounds);
        out.brushIds[brush] = static_cast<int>(i);
    }
    // Waits until all brushes are built, since a pair may name its two brushes in either order.
    for (const PermanentDesc& p : desc.permanents)
        out.bounds[static_cast<std::size_t>(p.brushA)][static_cast<std::size_t>(p.boundA)]->ConnectTo(
            out.bounds[static_cast<std::size_t>(p.brushB)][static_cast<std::size_t>(p.boundB)], true);
    // Planes and volumes hang from the root and not from a piece, so moving pieces slide past
    // them.
    for (std::size_t i = 0; i < desc.planes.size(); ++i) {
        GameObject* go = GameObject::Create(Cat(prefix, "Plane", i));
        go->transform()->SetParent(root->transform(), false);
        go->transform()->SetLocalPosition(desc.planes[i].pos);
        go->transform()->SetLocalEulerAngles(desc.planes[i].euler);
        auto* plane = go->AddComponent<NavBlockerPlane>();
        plane->width = desc.planes[i].width;
        plane->height = desc.planes[i].height;
        out.planes.push_back(plane);
    }
    for (std::size_t i = 0; i < desc.volumes.size(); ++i) {
        GameObject* go = GameObject::Create(Cat(prefix, "Volume", i));
        go->transform()->SetParent(root->transform(), false);
        go->transform()->SetLocalPosition(desc.volumes[i].pos);
        auto* v = go->AddComponent<NavBlockerVolume>();
        v->size = desc.volumes[i].size;
        v->isEnabled = desc.volumes[i].enabled;
        out.volumes.push_back(v);
    }
    return out;
}

void BuiltLevel::ApplyInitialActivity(const LevelDesc& desc) {
    for (std::size_t i = 0; i < desc.brushes.size(); ++i)
        if (!desc.brushes[i].active) brushes[i]->gameObject()->SetActive(false);
}

// Poses are absolute within the root, not added to the current ones. Entries are carried out in
// list order, so with two for the same target the later one stands.
void BuiltLevel::Apply(const MoveStep& step) {
    for (const auto& m : step.pieces) {
        Transform* t = pieces[static_cast<std::size_t>(m.piece)]->transform();
        t->SetLocalPosition(m.pos);
        t->SetLocalEulerAngles(m.euler);
    }
    for (auto [b, on] : step.brushActive) brushes[static_cast<std::size_t>(b)]->gameObject()->SetActive(on);
    for (auto [v, on] : step.volumeEnabled) volumes[static_cast<std::size_t>(v)]->isEnabled = on;
    for (const auto& z : step.zones) {
        // Written directly, as level scripts may: the write is announced.
        bounds[static_cast<std::size_t>(z.brush)][static_cast<std::size_t>(z.bound)]->zone = z.zone;
        NavEpoch::NotifyEdited();
    }
    for (const PermanentDesc& c : step.connect) {
        NavBoundaryComponent* a = bounds[static_cast<std::size_t>(c.brushA)][static_cast<std::size_t>(c.boundA)];
        a->ConnectTo(c.brushB < 0 ? nullptr : bounds[static_cast<std::size_t>(c.brushB)][static_cast<std::size_t>(c.boundB)],
                     true);
    }
}

int BuiltLevel::BrushId(const NavBrushComponent* b) const {
    auto it = brushIds.find(b);
    return it == brushIds.end() ? -1 : it->second;
}

// The table has a row for each boundary, empty where it has no links. The order of links is kept,
// so two tables are equal only if the links were also listed in the same order.
LinkTable Links(const BuiltLevel& level) {
    LinkTable t(level.bounds.size());
    for (std::size_t i = 0; i < level.bounds.size(); ++i) {
        t[i].resize(level.bounds[i].size());
        for (std::size_t k = 0; k < level.bounds[i].size(); ++k) {
            NavBoundaryComponent* b = level.bounds[i][k];
            for (NavBrushLink* link : b->links) {
                NavBoundaryComponent* other = link->GetOtherBoundary(b);
                auto it = level.boundaryIds.find(other);
                // A far end that does not belong to this level is written as -1, -1 instead of
                // being dropped.
                std::pair<int, int> id = it == level.boundaryIds.end() ? std::pair(-1, -1) : it->second;
                t[i][k].push_back({id.first, id.second, static_cast<int>(link->flags), link->isStatic, link->blockingMask});
            }
        }
    }
    return t;
}

// Gives text such as "B2.0: [ B4.1 f3 s m0; ]": the far end, its flags, s for a static link, and
// the blocking mask. The indices are not checked.
std::string Describe(const LinkTable& t, int brush, int bound) {
    std::ostringstream os;
    os << "B" << brush << "." << bound << ": [";
    for (const LinkEnd& e : t[static_cast<std::size_t>(brush)][static_cast<std::size_t>(bound)])
        os << " B" << e.brush << "." << e.bound << " f" << e.flags << (e.isStatic ? " s" : "") << " m" << e.blockingMask
           << ";";
    os << " ]";
    return os.str();
}

// Counts ends, not links: a link listed by both of its boundaries adds two.
std::size_t CountLinkEnds(const LinkTable& t) {
    std::size_t n = 0;
    for (auto& b : t)
        for (auto& k : b) n += k.size();
    return n;
}

NavBrushComponent* MakeBrush(const std::string& name, Vector3 pos, const std::vector<Vector3>& boundaries,
                             Transform* parent) {
    GameObject* go = GameObject::Create(name);
    if (parent) go->transform()->SetParent(parent, false);
    go->transform()->SetLocalPosition(pos);
    for (std::size_t k = 0; k < boundaries.size(); ++k) {
        GameObject* bg = GameObject::Create(Cat(name, ".", k));
        bg->transform()->SetParent(go->transform(), false);
        bg->transform()->SetLocalPosition(boundaries[k]);
        bg->AddComponent<NavBoundaryComponent>();
    }
    return go->AddComponent<NavBrushComponent>();
}

NavBrushComponent* MakeTile(const std::string& name, Vector3 pos, Transform* parent) {
    return MakeBrush(name, pos, {{0.5f, 0, 0}, {-0.5f, 0, 0}, {0, 0.5f, 0}, {0, -0.5f, 0}}, parent);
}

// The index counts child objects. For a brush from MakeBrush it equals the place in the list of
// offsets, so on a tile 0 to 3 mean right, left, up and down.
NavBoundaryComponent* BoundaryAt(NavBrushComponent* brush, int index) {
    Transform* child = brush->transform()->GetChild(index);
    return child ? child->gameObject()->GetComponent<NavBoundaryComponent>() : nullptr;
}

} // namespace navtest
