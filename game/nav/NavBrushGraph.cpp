#include "game/nav/NavBrushGraph.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Project.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/core/D.h"
#include "game/nav/INavPickProxy.h"
#include "game/nav/NavBlockerPlane.h"
#include "game/nav/NavBlockerVolume.h"
#include "game/nav/NavBoundaryComponent.h"
#include "game/nav/NavEpoch.h"
#include "game/nav/NavManager.h"

using namespace eng;

namespace {

// Link-making constants.
constexpr float kMaxJoinSqrDistance = 0.1f; // boundaries within about 0.316 on screen
constexpr float kFrontFaceDepth = 0.5f;
constexpr float kCos110 = -0.34202012f;     // up axes more than 110 degrees apart never join
constexpr float kCos10 = 0.9848077f;        // boundaries pointing the same way never join
constexpr float kCos160 = -0.9396926f;      // nearly opposite directions skip the side test
constexpr float kCos50 = 0.64278764f;       // up axes more than 50 degrees apart make a wall join
constexpr float kFacingViewer = 0.1f;
constexpr float kStairsFacingViewer = -0.3f;
// A rectangle covering more grid cells than this is tested against every brush.
constexpr long long kMaxCellsPerRect = 64;

enum : unsigned char { kPresent = 1, kStatic = 2, kDynamicMember = 4 };

float SortKey(float depth) { return std::isnan(depth) ? std::numeric_limits<float>::infinity() : depth; }

bool Finite(const Rect& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height) &&
           std::isfinite(r.xMax()) && std::isfinite(r.yMax()) && r.width >= 0 && r.height >= 0;
}

bool HasGameTouchable(const GameObject* go, const TypeInfo* touchableType) {
    if (!touchableType) return false;
    for (auto& c : go->components()) {
        if (c->IsDestroyed()) continue;
        const TypeInfo* t = c->typeInfo();
        if (t && t->IsA(*touchableType)) return true;
    }
    return false;
}

// The value below which a fraction q of the values lie (the values are reordered).
double Quantile(std::vector<float>& v, double q) {
    std::size_t k = static_cast<std::size_t>(q * static_cast<double>(v.size() - 1));
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
    return v[k];
}

// Which end of a link is the far one seen from `from`, as GetOtherBoundary
// decides it: 1 when end 0 is `from`, 0 when end 1 is, -1 when neither.
int FarEnd(const NavBrushLink& link, const NavBoundaryComponent* from, bool identityValid,
           const std::array<const NavBoundaryComponent*, 2>& identity) {
    if (identityValid) {
        if (identity[0] == from) return 1;
        if (identity[1] == from) return 0;
        return -1;
    }
    if (link.boundaries[0].get() == from) return 1;
    if (link.boundaries[1].get() == from) return 0;
    return -1;
}

} // namespace

NavBrushGraph::NavBrushGraph() : panSpaceProvider([] { return NavManager::ScenePanSpace(); }) {}

NavBrushGraph::~NavBrushGraph() {
    // Boundaries may outlive the graph: they must neither keep pointers into
    // the pool nor lists in the graph's storage.
    NavEpoch::NotifyEdited();
    for (int i = 0; i < _staticLinkCount + _dynamicLinkCount; ++i) EraseFromEnds(_links[static_cast<std::size_t>(i)]);
    for (auto& ref : _allBrushes) {
        NavBrushComponent* b = ref.get();
        if (!b) continue;
        b->_graphIndex = -1;
        for (auto& bref : b->boundaries()) {
            NavBoundaryComponent* bc = bref.get();
            if (!bc) continue;
            const NavLinkStore* s = bc->links.store();
            if (!_stores.empty() && s >= _stores.data() && s < _stores.data() + _stores.size()) bc->links.Attach(nullptr);
        }
    }
}

int NavBrushGraph::IndexOf(const NavBrushComponent* brush) const {
    if (!brush) return -1;
    int i = brush->_graphIndex;
    if (i < 0 || i >= static_cast<int>(_allBrushes.size())) return -1;
    return _allBrushes[static_cast<std::size_t>(i)].get() == brush ? i : -1;
}

int NavBrushGraph::BoundIndexOf(const NavBoundaryComponent* b) const {
    if (!b || _stores.empty()) return -1;
    const NavLinkStore* s = b->links.store();
    if (s < _stores.data() || s >= _stores.data() + _stores.size()) return -1;
    return _storeToBound[static_cast<std::size_t>(s - _stores.data())];
}

NavBrushComponent* NavBrushGraph::ResolveParentBrush(NavBoundaryComponent* b) const {
    if (!b) return nullptr;
    if (NavBrushComponent* p = b->parentBrush()) return p;
    // A boundary that was never initialised (its brush was not in the graph).
    if (Transform* parent = b->transform()->parent()) return parent->gameObject()->GetComponent<NavBrushComponent>();
    return nullptr;
}

// ---- building ------------------------------------------------------------

void NavBrushGraph::Init() {
    if (_initialised) return;
    Init(FindObjectsOfType<NavBrushComponent>(false), FindObjectsOfType<NavBlockerPlane>(false),
         FindObjectsOfType<NavBlockerVolume>(false));
}

void NavBrushGraph::Init(const std::vector<NavBrushComponent*>& brushes, const std::vector<NavBlockerPlane*>& planes,
                         const std::vector<NavBlockerVolume*>& volumes) {
    if (_initialised) return;
    _initialised = true;
    _pan = panSpaceProvider ? panSpaceProvider() : NavPanSpace{};

    std::unordered_set<const NavBrushComponent*> seen;
    for (NavBrushComponent* b : brushes) {
        if (!b || !seen.insert(b).second) continue;
        b->_graphIndex = static_cast<int>(_allBrushes.size());
        _allBrushes.emplace_back(b);
        b->Init(_pan);
    }
    for (NavBlockerPlane* p : planes)
        if (p) _blockers.emplace_back(p);
    for (NavBlockerVolume* v : volumes) {
        if (!v) continue;
        int i = static_cast<int>(_volumeBlockers.size());
        if (i < kMaxVolumeBlockers) {
            v->SetBlockingMask(static_cast<int>(1u << i));
        } else {
            v->SetBlockingMask(0);
            D::Error("More than", kMaxVolumeBlockers, "NavBlockerVolumes in the scene; this one blocks nothing",
                     v->gameObject());
        }
        _volumeBlockers.emplace_back(v);
    }
    _links.resize(static_cast<std::size_t>(kLinksPerBrush) * _allBrushes.size());

    // One list store per boundary; a boundary listed by two brushes (a brush
    // inside another) has one list.
    std::unordered_map<const NavBoundaryComponent*, std::size_t> storeOf;
    std::vector<NavBoundaryComponent*> owners;
    for (auto& ref : _allBrushes)
        for (auto& bref : ref->boundaries())
            if (NavBoundaryComponent* bc = bref.get(); bc && storeOf.emplace(bc, owners.size()).second)
                owners.push_back(bc);
    _stores = std::vector<NavLinkStore>(owners.size());
    for (std::size_t i = 0; i < owners.size(); ++i) owners[i]->links.Attach(&_stores[i]);

    _entries.reserve(_allBrushes.size());
    for (std::size_t i = 0; i < _allBrushes.size(); ++i) {
        _entries.emplace_back(_allBrushes[i].get());
        _entries.back()._index = static_cast<int>(i);
    }
    for (std::size_t i = 0; i < _allBrushes.size(); ++i) {
        _sortedBrushes.push_back(&_entries[i]);
        if (!_allBrushes[i]->isStatic) _sortedDynamicBrushes.push_back(&_entries[i]);
    }
    _brushes.assign(_allBrushes.size(), BrushRec{});
    for (std::size_t i = 0; i < _allBrushes.size(); ++i) _brushes[i].dynamicMember = !_allBrushes[i]->isStatic;
    RebuildStructure();
    _hasGeneratedStaticLinks = false;
    SortBrushes();
}

void NavBrushGraph::RebuildStructure() {
    _structureEpoch = NavEpoch::destroyed();
    _bounds.clear();
    _storeToBound.assign(_stores.size(), -1);
    std::unordered_map<const NavBoundaryComponent*, int> listedBy;
    _sharedBoundaries = false;
    for (std::size_t i = 0; i < _allBrushes.size(); ++i) {
        BrushRec& r = _brushes[i];
        NavBrushComponent* b = _allBrushes[i].get();
        r.comp = b;
        r.t = b ? b->transform() : nullptr;
        r.boundaryBegin = static_cast<int>(_bounds.size());
        if (b) {
            r.rect = b->panSpaceBoundingRect();
            r.depth = b->panSpacePos().z;
            for (auto& bref : b->boundaries()) {
                NavBoundaryComponent* bc = bref.get();
                if (!bc) continue;
                if (!listedBy.emplace(bc, static_cast<int>(i)).second) _sharedBoundaries = true;
                BoundRec br;
                br.comp = bc;
                br.t = bc->transform();
                int s = -1;
                if (const NavLinkStore* st = bc->links.store();
                    !_stores.empty() && st >= _stores.data() && st < _stores.data() + _stores.size())
                    s = static_cast<int>(st - _stores.data());
                br.store = s >= 0 ? &_stores[static_cast<std::size_t>(s)] : nullptr;
                br.parentComp = bc->parentBrush();
                br.parent = IndexOf(br.parentComp);
                br.pan = bc->panSpacePos;
                br.dir = bc->flattenedPanSpaceDir;
                br.front = bc->hasFrontFace;
                if (s >= 0 && _storeToBound[static_cast<std::size_t>(s)] < 0)
                    _storeToBound[static_cast<std::size_t>(s)] = static_cast<int>(_bounds.size());
                _bounds.push_back(br);
            }
        }
        r.boundaryEnd = static_cast<int>(_bounds.size());
    }
    _editEpoch = 0; // zones and permanent connections are read again
}

void NavBrushGraph::RefreshEdits() {
    _editEpoch = NavEpoch::edited();
    for (BoundRec& b : _bounds) {
        b.zone = b.comp->zone;
        b.permanent = static_cast<bool>(b.comp->permanentConnection);
    }
}

void NavBrushGraph::NewStamp() {
    if (++_stamp == 0) {
        // Wrapped: forget every cached value.
        for (auto& b : _brushes) b.worldStamp = 0;
        for (auto& b : _bounds) b.worldStamp = 0;
        _stamp = 1;
    }
}

void NavBrushGraph::RefreshBrushes() {
    if (_structureEpoch != NavEpoch::destroyed()) RebuildStructure();
    if (_editEpoch != NavEpoch::edited()) RefreshEdits();
    NewStamp();
    _pan = panSpaceProvider ? panSpaceProvider() : NavPanSpace{};
    const std::size_t n = _allBrushes.size();
    _changed.assign(n, 0);
    auto refresh = [&](std::size_t i) {
        BrushRec& r = _brushes[i];
        NavBrushComponent* b = r.comp;
        if (!b) return;
        r.active = b->gameObject()->activeInHierarchy();
        r.isStatic = b->isStatic;
        r.type = b->type;
        r.chunk = b->chunkIndex;
        r.normal = b->normal;
        if (b->CalculateNavState(_pan, r.t, r.p, r.q)) {
            r.rect = b->_panSpaceRect;
            float d = b->_panSpacePos.z;
            if (!(d == r.depth)) _changed[i] = 1;
            r.depth = d;
            for (int k = r.boundaryBegin; k < r.boundaryEnd; ++k) {
                BoundRec& br = _bounds[static_cast<std::size_t>(k)];
                br.pan = br.comp->panSpacePos;
                br.dir = br.comp->flattenedPanSpaceDir;
                br.front = br.comp->hasFrontFace;
            }
        }
    };
    if (_sharedBoundaries) {
        // A boundary listed by two brushes gets its direction and front face
        // from the brush that computes last: keep the design's order.
        for (SortedNavBrush* e : _sortedBrushes) refresh(static_cast<std::size_t>(e->_index));
        for (BoundRec& br : _bounds) {
            br.pan = br.comp->panSpacePos;
            br.dir = br.comp->flattenedPanSpaceDir;
            br.front = br.comp->hasFrontFace;
        }
    } else {
        // In graph order, which is close to the order in memory.
        for (std::size_t i = 0; i < n; ++i) refresh(i);
    }
    for (std::size_t i = 0; i < n; ++i) {
        _entries[i].visited = false;
        _entries[i].depth = _brushes[i].depth;
    }
}

void NavBrushGraph::SortBrushes() {
    RefreshBrushes();
    const std::size_t n = _allBrushes.size();
    // Nearest first. Depths within 0.1 of each other count as equal in the
    // design's comparison and may come in any order; ordering by exact depth
    // (then by graph order) is one such order, and a deterministic one.
    auto less = [&](int a, int b) {
        float da = SortKey(_brushes[static_cast<std::size_t>(a)].depth);
        float db = SortKey(_brushes[static_cast<std::size_t>(b)].depth);
        if (da != db) return da < db;
        return a < b;
    };
    bool reordered = false;
    if (_order.size() != n) {
        _order.resize(n);
        for (std::size_t i = 0; i < n; ++i) _order[i] = static_cast<int>(i);
        std::sort(_order.begin(), _order.end(), less);
        reordered = true;
    } else if (std::find(_changed.begin(), _changed.end(), 1) != _changed.end()) {
        // Brushes that kept their depth are still in order among themselves:
        // sort the others and merge.
        std::vector<int> kept, moved;
        kept.reserve(n);
        for (int i : _order) (_changed[static_cast<std::size_t>(i)] ? moved : kept).push_back(i);
        std::sort(moved.begin(), moved.end(), less);
        std::merge(kept.begin(), kept.end(), moved.begin(), moved.end(), _order.begin(), less);
        reordered = true;
    }
    if (reordered) {
        _sortedDynamicBrushes.clear();
        for (std::size_t p = 0; p < n; ++p) {
            SortedNavBrush* e = &_entries[static_cast<std::size_t>(_order[p])];
            _sortedBrushes[p] = e;
            if (_brushes[static_cast<std::size_t>(_order[p])].dynamicMember) _sortedDynamicBrushes.push_back(e);
        }
    }
    _rectAt.resize(n);
    _kindAt.resize(n);
    _staticAfter.assign(n + 1, 0);
    _dynamicAfter.assign(n + 1, 0);
    for (std::size_t p = n; p-- > 0;) {
        const BrushRec& r = _brushes[static_cast<std::size_t>(_order[p])];
        _rectAt[p] = r.rect;
        _kindAt[p] = static_cast<unsigned char>((r.comp ? kPresent : 0) | (r.comp && r.isStatic ? kStatic : 0) |
                                                (r.dynamicMember ? kDynamicMember : 0));
        _staticAfter[p] = _staticAfter[p + 1] + ((_kindAt[p] & kStatic) ? 1 : 0);
        _dynamicAfter[p] = _dynamicAfter[p + 1] + ((_kindAt[p] & kDynamicMember) ? 1 : 0);
    }
}

// ---- rescans ---------------------------------------------------------------

void NavBrushGraph::EraseFromEnds(NavBrushLink& link) {
    for (int k = 0; k < 2; ++k) {
        if (NavLinkStore* s = link._endStore[static_cast<std::size_t>(k)]) s->erase_first(&link);
        else if (NavBoundaryComponent* b = link.boundaries[static_cast<std::size_t>(k)].get())
            b->links.store()->erase_first(&link);
    }
}

void NavBrushGraph::ClearLinks() {
    for (int i = _staticLinkCount; i < _staticLinkCount + _dynamicLinkCount; ++i) {
        NavBrushLink& link = _links[static_cast<std::size_t>(i)];
        if (link.enabled) EraseFromEnds(link); // a removed link is in no list any more
        link.enabled = false;
        link.blockingMask = 0;
        link.flags = NavAccessFlags::None;
    }
    _dynamicLinkCount = 0;
}

void NavBrushGraph::UpdateLinks() {
    if (!_initialised) Init();
    _staticTestCount = 0;
    _dynamicTestCount = 0;
    _poolFullLogged = false;
    ClearLinks();
    SortBrushes();
    _inRescan = true;
    _planes.clear();
    for (auto& ref : _blockers)
        if (NavBlockerPlane* p = ref.get()) _planes.push_back({p, p->transform()->worldToLocalMatrix()});
    BuildGrid();
    const bool staticPass = !_hasGeneratedStaticLinks;
    const int n = static_cast<int>(_order.size());
    _candidateMark.assign(static_cast<std::size_t>(n), 0);
    for (int i = 0; i < n; ++i) {
        if (staticPass && !(_kindAt[static_cast<std::size_t>(i)] & kStatic)) {
            _sortedBrushes[static_cast<std::size_t>(i)]->visited = true;
            continue;
        }
        GenerateBrushLinks(i, staticPass);
    }
    _hasGeneratedStaticLinks = true;
    _inRescan = false;
    for (auto& ref : _volumeBlockers)
        if (NavBlockerVolume* v = ref.get()) v->ApplyCollidingBrushesNav(*this);
}

int NavBrushGraph::CellX(float x) const {
    double c = std::floor((static_cast<double>(x) - _gridX0) * _gridInvCell);
    return static_cast<int>(std::clamp(c, 0.0, static_cast<double>(_gridW - 1)));
}

int NavBrushGraph::CellY(float y) const {
    double c = std::floor((static_cast<double>(y) - _gridY0) * _gridInvCell);
    return static_cast<int>(std::clamp(c, 0.0, static_cast<double>(_gridH - 1)));
}

void NavBrushGraph::BuildGrid() {
    // Cells about the size of a typical rectangle, over the area where most
    // rectangles lie. Cell numbers are clamped at the edges, which keeps
    // every pair of meeting rectangles in a shared cell however far out a
    // stray brush lies.
    const int n = static_cast<int>(_order.size());
    _wild.clear();
    _wildAt.assign(static_cast<std::size_t>(n), 0);
    _gridW = _gridH = 0;
    std::vector<float> xs0, xs1, ys0, ys1, sizes;
    for (int p = 0; p < n; ++p) {
        const Rect& r = _rectAt[static_cast<std::size_t>(p)];
        if (!(_kindAt[static_cast<std::size_t>(p)] & kPresent)) continue;
        if (!Finite(r)) {
            _wildAt[static_cast<std::size_t>(p)] = 1;
            continue;
        }
        xs0.push_back(r.xMin());
        xs1.push_back(r.xMax());
        ys0.push_back(r.yMin());
        ys1.push_back(r.yMax());
        sizes.push_back(std::max(r.width, r.height));
    }
    const std::size_t count = sizes.size();
    if (count > 0) {
        double cell = std::max(Quantile(sizes, 0.5), 1e-3);
        double x0 = Quantile(xs0, 0.01), x1 = Quantile(xs1, 0.99);
        double y0 = Quantile(ys0, 0.01), y1 = Quantile(ys1, 0.99);
        x1 = std::max(x1, x0);
        y1 = std::max(y1, y0);
        const double maxCells = 4.0 * static_cast<double>(count) + 64.0;
        double w = std::floor((x1 - x0) / cell) + 1, h = std::floor((y1 - y0) / cell) + 1;
        if (w * h > maxCells) {
            cell *= std::sqrt(w * h / maxCells) * 1.0001;
            w = std::floor((x1 - x0) / cell) + 1;
            h = std::floor((y1 - y0) / cell) + 1;
        }
        _gridW = static_cast<int>(std::clamp(w, 1.0, maxCells));
        _gridH = static_cast<int>(std::clamp(h, 1.0, maxCells));
        _gridX0 = x0;
        _gridY0 = y0;
        _gridInvCell = 1.0 / cell;
    }
    _cellStart.assign(static_cast<std::size_t>(_gridW) * static_cast<std::size_t>(_gridH) + 1, 0);
    for (int p = 0; p < n; ++p) {
        if (!(_kindAt[static_cast<std::size_t>(p)] & kPresent)) continue;
        const Rect& r = _rectAt[static_cast<std::size_t>(p)];
        char& wild = _wildAt[static_cast<std::size_t>(p)];
        if (!wild) {
            long long cells = static_cast<long long>(CellX(r.xMax()) - CellX(r.xMin()) + 1) *
                              (CellY(r.yMax()) - CellY(r.yMin()) + 1);
            if (cells > kMaxCellsPerRect) wild = 1;
        }
        if (wild) {
            _wild.push_back(p);
            continue;
        }
        for (int cy = CellY(r.yMin()); cy <= CellY(r.yMax()); ++cy)
            for (int cx = CellX(r.xMin()); cx <= CellX(r.xMax()); ++cx)
                ++_cellStart[static_cast<std::size_t>(cy * _gridW + cx) + 1];
    }
    for (std::size_t c = 1; c < _cellStart.size(); ++c) _cellStart[c] += _cellStart[c - 1];
    _cellItems.resize(static_cast<std::size_t>(_cellStart.back()));
    _cellFill.assign(_cellStart.begin(), _cellStart.end() - 1);
    for (int p = 0; p < n; ++p) {
        if (!(_kindAt[static_cast<std::size_t>(p)] & kPresent) || _wildAt[static_cast<std::size_t>(p)]) continue;
        const Rect& r = _rectAt[static_cast<std::size_t>(p)];
        for (int cy = CellY(r.yMin()); cy <= CellY(r.yMax()); ++cy)
            for (int cx = CellX(r.xMin()); cx <= CellX(r.xMax()); ++cx)
                _cellItems[static_cast<std::size_t>(_cellFill[static_cast<std::size_t>(cy * _gridW + cx)]++)] = p;
    }
}

bool NavBrushGraph::Intersects(const Rect& a, const Rect& b) {
    return !(a.yMin() > b.yMax() || a.xMax() < b.xMin() || a.xMin() > b.xMax() || a.yMax() < b.yMin());
}

void NavBrushGraph::GenerateBrushLinks(int i, bool doStaticLinks) {
    _sortedBrushes[static_cast<std::size_t>(i)]->visited = true;
    const int topIdx = _order[static_cast<std::size_t>(i)];
    BrushRec& top = _brushes[static_cast<std::size_t>(topIdx)];
    if (!top.comp || !top.active) return;
    const int n = static_cast<int>(_order.size());

    // Which later brushes this top is tested against, and how the design counts the tests.
    unsigned char want;
    if (doStaticLinks) {
        want = kStatic;
        _staticTestCount += _staticAfter[static_cast<std::size_t>(i) + 1];
    } else if (top.isStatic) {
        want = kDynamicMember;
        _staticTestCount += _dynamicAfter[static_cast<std::size_t>(i)];
    } else {
        want = kPresent;
        _dynamicTestCount += n - 1 - i;
    }
    const Rect topRect = top.rect;
    auto accept = [&](int j) {
        unsigned char kind = _kindAt[static_cast<std::size_t>(j)];
        return (kind & kPresent) && (kind & want) && Intersects(topRect, _rectAt[static_cast<std::size_t>(j)]);
    };

    _candidates.clear();
    const int mark = i + 1;
    if (_wildAt[static_cast<std::size_t>(i)] || _gridW == 0) {
        for (int j = i + 1; j < n; ++j)
            if (accept(j)) _candidates.push_back(j);
    } else {
        const int cx0 = CellX(topRect.xMin()), cx1 = CellX(topRect.xMax());
        const int cy0 = CellY(topRect.yMin()), cy1 = CellY(topRect.yMax());
        for (int cy = cy0; cy <= cy1; ++cy)
            for (int cx = cx0; cx <= cx1; ++cx) {
                std::size_t c = static_cast<std::size_t>(cy * _gridW + cx);
                auto first = _cellItems.begin() + _cellStart[c], last = _cellItems.begin() + _cellStart[c + 1];
                for (auto it = std::upper_bound(first, last, i); it != last; ++it) {
                    int j = *it;
                    int& m = _candidateMark[static_cast<std::size_t>(j)];
                    if (m == mark) continue;
                    m = mark;
                    if (accept(j)) _candidates.push_back(j);
                }
            }
        for (int j : _wild)
            if (j > i && accept(j)) _candidates.push_back(j);
        std::sort(_candidates.begin(), _candidates.end());
    }
    for (int j : _candidates) GenerateConnection(topIdx, _order[static_cast<std::size_t>(j)]);

    // Permanent links of the top's boundaries.
    for (int t = top.boundaryBegin; t < top.boundaryEnd; ++t) {
        BoundRec& a = _bounds[static_cast<std::size_t>(t)];
        if (!a.permanent) continue;
        NavBoundaryComponent* b = a.comp->permanentConnection.get();
        if (!b) continue;
        End eb = EndOf(b);
        if (!eb.resolved) {
            D::Error("NavBoundaryComponent's permanent connection has no NavBrushComponent on its parent object",
                     b->gameObject());
            continue;
        }
        bool bStatic = eb.brush >= 0 ? _brushes[static_cast<std::size_t>(eb.brush)].isStatic : eb.resolved->isStatic;
        if (top.isStatic && bStatic && !doStaticLinks) continue;
        MakeLinkEnds(EndOf(a), eb);
    }
}

void NavBrushGraph::GenerateConnection(int topIdx, int otherIdx) {
    BrushRec& top = _brushes[static_cast<std::size_t>(topIdx)];
    BrushRec& other = _brushes[static_cast<std::size_t>(otherIdx)];
    if (!other.comp || !other.active || other.comp == top.comp) return;
    if (top.chunk != other.chunk && (top.isStatic || other.isStatic)) return;
    if (!Intersects(top.rect, other.rect)) return;
    for (const PlaneRec& p : _planes)
        if (p.plane->DoesBlockLocal(math::MultiplyPoint3x4(p.toLocal, top.p), math::MultiplyPoint3x4(p.toLocal, other.p)))
            return;
    for (int t = top.boundaryBegin; t < top.boundaryEnd; ++t) {
        BoundRec& T = _bounds[static_cast<std::size_t>(t)];
        if (T.permanent) continue;
        for (int o = other.boundaryBegin; o < other.boundaryEnd; ++o) {
            BoundRec& O = _bounds[static_cast<std::size_t>(o)];
            if (CanConnectRec(T, O)) {
                UpdateCurrentLinks(T, O);
                MakeLinkEnds(EndOf(T), EndOf(O));
                return;
            }
        }
    }
}

// ---- the join test ---------------------------------------------------------

const NavBrushGraph::BrushWorld NavBrushGraph::WorldOfIndex(int index) {
    BrushRec& r = _brushes[static_cast<std::size_t>(index)];
    if (r.worldStamp != _stamp) {
        r.up = math::Rotate(r.q, math::Up());
        r.worldNormal = math::Rotate(r.q, r.normal);
        r.worldStamp = _stamp;
    }
    return {r.p, r.up, r.worldNormal};
}

NavBrushGraph::BrushWorld NavBrushGraph::WorldOfComp(NavBrushComponent* brush) {
    if (_inRescan)
        if (int i = IndexOf(brush); i >= 0) return WorldOfIndex(i);
    BrushWorld w;
    if (brush) {
        const Transform* t = brush->transform();
        Quaternion q = t->rotation();
        w.position = t->position();
        w.up = math::Rotate(q, math::Up());
        w.normal = math::Rotate(q, brush->normal);
    }
    return w;
}

Vector3 NavBrushGraph::WorldPosOf(BoundRec& b) {
    if (b.worldStamp != _stamp) {
        b.worldPos = b.t->position();
        b.worldStamp = _stamp;
    }
    return b.worldPos;
}

NavBrushGraph::BoundRec NavBrushGraph::LiveRec(NavBoundaryComponent* b) {
    BoundRec r;
    r.comp = b;
    r.t = b->transform();
    r.store = b->links.store();
    r.parentComp = b->parentBrush();
    r.parent = IndexOf(r.parentComp);
    r.pan = b->panSpacePos;
    r.dir = b->flattenedPanSpaceDir;
    r.front = b->hasFrontFace;
    r.zone = b->zone;
    r.permanent = static_cast<bool>(b->permanentConnection);
    return r;
}

bool NavBrushGraph::CanConnectRec(BoundRec& T, BoundRec& O) {
    if (O.permanent) return false;
    if (T.zone != O.zone) return false;
    float dx = T.pan.x - O.pan.x, dy = T.pan.y - O.pan.y;
    if (dx * dx + dy * dy > kMaxJoinSqrDistance) return false;
    if (T.pan.z < O.pan.z - kFrontFaceDepth && T.front) return false;
    if (!T.parentComp || !O.parentComp) return false;
    BrushWorld tw = _inRescan && T.parent >= 0 ? WorldOfIndex(T.parent) : WorldOfComp(T.parentComp);
    BrushWorld ow = _inRescan && O.parent >= 0 ? WorldOfIndex(O.parent) : WorldOfComp(O.parentComp);
    if (glm::dot(tw.up, ow.up) < kCos110) return false;
    float b = glm::dot(T.dir, O.dir);
    if (b > kCos10) return false;
    if (b > kCos160) {
        Vector3 d = (WorldPosOf(T) - WorldPosOf(O)) + (ow.position - tw.position);
        float sT = glm::dot(d, tw.normal) >= 0.0f ? 1.0f : -1.0f;
        float sO = glm::dot(d, ow.normal) >= 0.0f ? 1.0f : -1.0f;
        if (sT == sO) return false;
    }
    const NavLinkStore* links = T.store ? T.store : T.comp->links.store();
    const bool fresh = _inRescan;
    for (std::size_t i = 0; i < links->size(); ++i) {
        const NavBrushLink& link = *links->data()[i];
        const bool identityValid = fresh && link._epoch == NavEpoch::destroyed() && link._endIdentity[0];
        int k = FarEnd(link, T.comp, identityValid, link._endIdentity);
        if (k < 0) continue;
        float xz;
        NavBrushComponent* xb;
        int xbIndex = -1;
        const NavLinkStore* xs = link._endStore[static_cast<std::size_t>(k)];
        if (identityValid && xs) {
            const BoundRec& X = _bounds[static_cast<std::size_t>(_storeToBound[static_cast<std::size_t>(xs - _stores.data())])];
            xz = X.pan.z;
            xb = X.parentComp;
            xbIndex = X.parent;
        } else {
            NavBoundaryComponent* x = link.boundaries[static_cast<std::size_t>(k)].get();
            if (!x) continue;
            xz = x->panSpacePos.z;
            xb = x->parentBrush();
        }
        if (xz < O.pan.z - kFrontFaceDepth && xb) {
            Vector3 n = xbIndex >= 0 ? WorldOfIndex(xbIndex).normal : WorldOfComp(xb).normal;
            if (glm::dot(n, _pan.viewForward) < kFacingViewer) return false;
        }
    }
    return true;
}

bool NavBrushGraph::CanConnect(NavBoundaryComponent* topBoundary, NavBoundaryComponent* otherBoundary, bool) {
    if (!topBoundary || !otherBoundary) return false;
    NewStamp();
    _pan = panSpaceProvider ? panSpaceProvider() : NavPanSpace{};
    BoundRec t = LiveRec(topBoundary), o = LiveRec(otherBoundary);
    return CanConnectRec(t, o);
}

void NavBrushGraph::UpdateCurrentLinks(BoundRec& T, BoundRec& O) {
    NavBrushComponent* tb = T.parentComp;
    if (!tb) return;
    const bool fromRecord = T.parent >= 0;
    NavBrushComponent::Type type = fromRecord ? _brushes[static_cast<std::size_t>(T.parent)].type : tb->type;
    if (type != NavBrushComponent::Type::Stairs) return;
    const Transform* brushTransform = fromRecord ? _brushes[static_cast<std::size_t>(T.parent)].t : tb->transform();
    Vector3 local = T.t->parent() == brushTransform ? T.t->localPosition()
                                                    : brushTransform->InverseTransformPoint(WorldPosOf(T));
    BrushWorld w = fromRecord ? WorldOfIndex(T.parent) : WorldOfComp(tb);
    if (glm::dot(local, w.up) >= 0.0f) return;
    if (glm::dot(w.normal, _pan.viewForward) <= kStairsFacingViewer) return;
    NavLinkStore* store = O.store ? O.store : O.comp->links.store();
    _scratch.assign(store->data(), store->data() + store->size());
    for (NavBrushLink* link : _scratch) {
        if (link->isStatic) continue;
        const bool identityValid = link->_epoch == NavEpoch::destroyed() && link->_endIdentity[0];
        int k = FarEnd(*link, O.comp, identityValid, link->_endIdentity);
        NavBrushComponent::Type xType;
        bool hasBrush;
        if (k >= 0 && identityValid && link->_endBrush[static_cast<std::size_t>(k)] >= 0) {
            xType = _brushes[static_cast<std::size_t>(link->_endBrush[static_cast<std::size_t>(k)])].type;
            hasBrush = true;
        } else {
            NavBoundaryComponent* x = k >= 0 ? link->boundaries[static_cast<std::size_t>(k)].get() : nullptr;
            NavBrushComponent* xb = x ? x->parentBrush() : nullptr;
            hasBrush = xb != nullptr;
            xType = xb ? xb->type : NavBrushComponent::Type::Flat;
        }
        if (!hasBrush || xType != NavBrushComponent::Type::Stairs) RemoveLink(link);
    }
}

// ---- the pool --------------------------------------------------------------

NavBrushGraph::End NavBrushGraph::EndOf(NavBoundaryComponent* b) {
    End e;
    e.comp = b;
    int r = BoundIndexOf(b);
    if (r >= 0 && _bounds[static_cast<std::size_t>(r)].comp == b) return EndOf(_bounds[static_cast<std::size_t>(r)]);
    e.brush = IndexOf(b->parentBrush());
    e.resolved = ResolveParentBrush(b);
    return e;
}

NavBrushGraph::End NavBrushGraph::EndOf(const BoundRec& r) {
    End e;
    e.comp = r.comp;
    e.store = r.store;
    e.brush = r.parent;
    e.resolved = r.parentComp ? r.parentComp : ResolveParentBrush(r.comp);
    return e;
}

NavAccessFlags NavBrushGraph::LinkAccess(const End& a, const End& b) {
    auto upOf = [&](const End& e) {
        return _inRescan && e.brush >= 0 ? WorldOfIndex(e.brush).up : WorldOfComp(e.resolved).up;
    };
    auto typeOf = [&](const End& e) {
        return _inRescan && e.brush >= 0 ? _brushes[static_cast<std::size_t>(e.brush)].type : e.resolved->type;
    };
    using T = NavBrushComponent::Type;
    if (glm::dot(upOf(a), upOf(b)) < kCos50) return ToFlags(NavAccessCombination::Walls);
    const T ta = typeOf(a), tb = typeOf(b);
    if (ta == T::Hole) return ToFlags(NavAccessCombination::Holes);
    if (tb == T::Stairs) return ToFlags(NavAccessCombination::Stairs);
    if (tb == T::Hole) return ToFlags(NavAccessCombination::Holes);
    if (ta == T::Stairs || ta == T::Ladder) return ToFlags(NavAccessCombination::Stairs);
    if (tb == T::Ladder) return ToFlags(NavAccessCombination::Ladder);
    return ToFlags(NavAccessCombination::Floors);
}

NavAccessFlags NavBrushGraph::GetLinkAccess(NavBoundaryComponent* boundaryA, NavBoundaryComponent* boundaryB) {
    if (!boundaryA || !boundaryB) return NavAccessFlags::None;
    End a = EndOf(boundaryA), b = EndOf(boundaryB);
    if (!a.resolved || !b.resolved) return NavAccessFlags::None;
    return LinkAccess(a, b);
}

void NavBrushGraph::RelocateDynamicSlot(int from, int to) {
    NavBrushLink& src = _links[static_cast<std::size_t>(from)];
    NavBrushLink& dst = _links[static_cast<std::size_t>(to)];
    dst = src;
    for (int k = 0; k < 2; ++k) {
        if (NavLinkStore* s = dst._endStore[static_cast<std::size_t>(k)]) s->replace(&src, &dst);
        else if (NavBoundaryComponent* b = dst.boundaries[static_cast<std::size_t>(k)].get())
            b->links.store()->replace(&src, &dst);
    }
}

NavBrushLink* NavBrushGraph::MakeLink(NavBoundaryComponent* a, NavBoundaryComponent* b) {
    if (!a || !b) return nullptr;
    if (_structureEpoch != NavEpoch::destroyed()) RebuildStructure();
    return MakeLinkEnds(EndOf(a), EndOf(b));
}

NavBrushLink* NavBrushGraph::MakeLinkEnds(const End& a, const End& b) {
    if (!a.resolved || !b.resolved) {
        D::Error("Cannot link a NavBoundaryComponent without a NavBrushComponent on its parent object",
                 (a.resolved ? b.comp : a.comp)->gameObject());
        return nullptr;
    }
    if (_staticLinkCount + _dynamicLinkCount >= static_cast<int>(_links.size())) {
        if (!_poolFullLogged) {
            std::string message = "Navigation link pool is full (";
            message += std::to_string(_links.size());
            message += " links for ";
            message += std::to_string(_allBrushes.size());
            message += " brushes); further links of this rescan are dropped";
            D::Error(message, a.comp->gameObject());
        }
        _poolFullLogged = true;
        return nullptr;
    }
    auto staticOf = [&](const End& e) {
        return _inRescan && e.brush >= 0 ? _brushes[static_cast<std::size_t>(e.brush)].isStatic : e.resolved->isStatic;
    };
    const bool isStatic = staticOf(a) && staticOf(b);
    int slot;
    if (isStatic) {
        if (_dynamicLinkCount > 0) {
            std::string message = "Trying to make static link for ";
            message += a.comp->objectName();
            message += " and ";
            message += b.comp->objectName();
            D::Error(message, a.comp);
            // The slot belongs to a dynamic link: move that one to the free
            // slot after the dynamic region so the static region stays whole.
            RelocateDynamicSlot(_staticLinkCount, _staticLinkCount + _dynamicLinkCount);
        }
        slot = _staticLinkCount++;
    } else {
        slot = _staticLinkCount + _dynamicLinkCount++;
    }
    NavBrushLink& link = _links[static_cast<std::size_t>(slot)];
    const std::uint64_t epoch = NavEpoch::destroyed();
    // The handles are set again only when they would change: taking a handle
    // reads the object, and a rescan remakes mostly the links it had.
    if (link._endIdentity[0] != a.comp || link._epoch != epoch) link.boundaries[0] = a.comp;
    if (link._endIdentity[1] != b.comp || link._epoch != epoch) link.boundaries[1] = b.comp;
    link.isStatic = isStatic;
    link.enabled = true;
    link._endIdentity = {a.comp, b.comp};
    link._endStore = {a.store, b.store};
    link._endBrush = {a.brush, b.brush};
    link._epoch = epoch;
    link.flags = NavAccessFlags::None;
    (a.store ? a.store : a.comp->links.store())->push_back(&link);
    (b.store ? b.store : b.comp->links.store())->push_back(&link);
    link.flags = LinkAccess(a, b);
    return &link;
}

void NavBrushGraph::RemoveLink(NavBrushLink* link) {
    if (!link) return;
    if (link->isStatic) {
        D::Error("RemoveLink is for dynamic links; a static link stays");
        return;
    }
    if (link->enabled) EraseFromEnds(*link);
    link->enabled = false;
}

// ---- queries ---------------------------------------------------------------

std::vector<NavBrushComponent*> NavBrushGraph::FindBrushesInRegion(const Transform* position, Vector3 size) {
    std::vector<NavBrushComponent*> result;
    if (!position || _sortedBrushes.empty()) return result;
    NavPanSpace pan = panSpaceProvider ? panSpaceProvider() : NavPanSpace{};
    const float a = pan.WorldToPan(position->position()).z;
    // The box's reach along pan z: every point inside lies within this of a,
    // so the depth walk below cannot miss a brush inside the box.
    Matrix4x4 boxToPan = pan.worldToPan * position->localToWorldMatrix();
    float reach = 0.0f;
    for (int k = 0; k < 3; ++k) reach += std::fabs(boxToPan[k][2]) * std::fabs(size[k]) * 0.5f;
    const float r = std::max(glm::length(size), reach * 1.0001f + 1e-4f);
    auto firstWithin = std::partition_point(_sortedBrushes.begin(), _sortedBrushes.end(),
                                            [&](const SortedNavBrush* e) { return SortKey(e->depth) <= a - r; });
    Matrix4x4 toLocal = position->worldToLocalMatrix();
    const Vector3 half = size * 0.5f;
    for (auto it = firstWithin; it != _sortedBrushes.end() && std::fabs((*it)->depth - a) < r; ++it) {
        NavBrushComponent* b = (*it)->brush.get();
        if (!b) continue;
        Vector3 l = math::MultiplyPoint3x4(toLocal, b->transform()->position());
        if (std::fabs(l.x) <= half.x && std::fabs(l.y) <= half.y && std::fabs(l.z) <= half.z) result.push_back(b);
    }
    return result;
}

NavBrushComponent* NavBrushGraph::FindTopBrushBelowPanPoint(Vector3 point, bool touchableOnly, float extra) {
    if (_sortedBrushes.empty()) {
        D::Error("No brushes");
        return nullptr;
    }
    const int layerMask = LayerMask::GetMask({"Touchable"});
    NavPanSpace pan = panSpaceProvider ? panSpaceProvider() : NavPanSpace{};
    const float camZ = pan.WorldToPan(pan.viewPosition).z;
    Ray ray{pan.PanToWorld(Vector3(point.x, point.y, camZ)), math::Normalized(pan.viewForward)};
    const Vector2 p(point.x, point.y);

    // The ray is the same for every brush: cast it once.
    std::vector<RaycastHit> hits;
    bool hitsCast = false;
    const TypeInfo* touchableType = TypeRegistry::Find("GameTouchable");

    NavBrushComponent* best = nullptr;
    float bestDist = 10000.0f;
    NavBrushComponent* proxyBrush = nullptr;
    // Brushes nearer than the point's depth are skipped: start past them.
    auto first = std::partition_point(_sortedBrushes.begin(), _sortedBrushes.end(),
                                      [&](const SortedNavBrush* e) { return SortKey(e->depth) < point.z; });
    for (auto it = first; it != _sortedBrushes.end(); ++it) {
        SortedNavBrush* e = *it;
        NavBrushComponent* b = e->brush.get();
        if (!b || e->depth < point.z) continue;
        const Rect& r = b->panSpaceBoundingRect();
        float x0 = r.xMin() - extra, y0 = r.yMin() - extra;
        if (!(x0 <= p.x && p.x < x0 + r.width + 2 * extra && y0 <= p.y && p.y < y0 + r.height + 2 * extra)) continue;
        if (!b->gameObject()->activeInHierarchy()) continue;
        if (touchableOnly) {
            if (!b->touchable) continue;
            if (!b->touchableWhenFacingAway && glm::dot(b->worldNormal(), ray.direction) > 0.0f) continue;
            if (!hitsCast) {
                hits.resize(kPickRayHits);
                hits.resize(static_cast<std::size_t>(
                    Physics::RaycastNonAlloc(ray, std::span<RaycastHit>(hits), Physics::kInfinity, layerMask)));
                hitsCast = true;
            }
            const float dist = glm::dot(b->transform()->position() - ray.origin, ray.direction);
            bool hidden = false;
            for (const RaycastHit& hit : hits) {
                GameObject* go = hit.gameObject();
                if (!go) continue;
                INavPickProxy* proxy = nullptr;
                for (auto& c : go->components())
                    if (!c->IsDestroyed())
                        if ((proxy = dynamic_cast<INavPickProxy*>(c.get()))) break;
                if (proxy) {
                    if (proxy->CanAcceptRay(ray.direction)) proxyBrush = proxy->pickedNavBrush();
                    continue;
                }
                if (!HasGameTouchable(go, touchableType) && hit.distance + 1.0f < dist) {
                    hidden = true;
                    break;
                }
            }
            if (hidden) continue;
        }
        const Vector3 bp = b->panSpacePos();
        const float d = glm::length(Vector2(bp.x, bp.y) - p);
        const float o = std::fabs(bestDist - d);
        const bool better = !best || (o < 0.1f && bp.z < best->panSpacePos().z) || (o > 0.1f && d < bestDist);
        bool take;
        if (!best) take = true;
        else if (best->isAccessibleByPlayer()) take = better && b->isAccessibleByPlayer();
        else take = better || b->isAccessibleByPlayer();
        if (take) {
            best = b;
            bestDist = d;
        }
    }
    if (proxyBrush && proxyBrush->touchable && proxyBrush->gameObject()->activeInHierarchy()) {
        Vector3 pp = proxyBrush->panSpacePos();
        if (glm::length(Vector2(pp.x, pp.y) - p) < bestDist + 0.3f) return proxyBrush;
    }
    return best;
}

bool NavBrushGraph::DebugLink(NavBoundaryComponent* boundaryA, NavBoundaryComponent* boundaryB) {
    if (!boundaryA || !boundaryB) return false;
    if (NavBrushLink* l = boundaryA->GetLinkTo(boundaryB); l && !l->enabled) return false;
    bool aNearer = boundaryA->panSpacePos.z <= boundaryB->panSpacePos.z;
    return aNearer ? CanConnect(boundaryA, boundaryB) : CanConnect(boundaryB, boundaryA);
}
