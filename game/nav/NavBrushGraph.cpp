/*
 * Turns brushes, boundaries and blockers into a fixed pool of links and answers region and pick
 * queries. UpdateLinks drives a rescan: ClearLinks drops the dynamic links, SortBrushes refreshes
 * the cached records and orders them by pan depth, PlanPairs lists the geometric candidates, and
 * GenerateBrushLinks commits them top by top. Static links fill the front of the pool and survive
 * later rescans; dynamic ones follow them. New links enter the graph's lists at the end of the
 * scan, so until then the tests find them through chains of recent nodes. NavEpoch counters show
 * when records are stale.
 */
#include "game/nav/NavBrushGraph.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "engine/physics/Physics.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Project.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/core/D.h"
#include "game/core/RectUtil.h"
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
// Used twice: a front-facing boundary this much nearer than the other refuses the join, and so
// does an existing link to a tile this much nearer.
constexpr float kFrontFaceDepth = 0.5f;
constexpr float kCos110 = -0.34202012f;     // up axes more than 110 degrees apart never join
constexpr float kCos10 = 0.9848077f;        // boundaries pointing the same way never join
constexpr float kCos160 = -0.9396926f;      // nearly opposite directions skip the side test
constexpr float kCos50 = 0.64278764f;       // up axes more than 50 degrees apart make a wall join
// Upper limits on the dot product of a normal with the view direction, which points away from the
// viewer: a surface turned squarely to the viewer gives -1.
constexpr float kFacingViewer = 0.1f;
constexpr float kStairsFacingViewer = -0.3f;
// kStatic follows the brush's isStatic at the last refresh, while kDynamicMember is fixed when the
// graph is initialised, so a brush can carry both bits.
enum : unsigned char { kPresent = 1, kStatic = 2, kDynamicMember = 4, kActive = 8, kPermanent = 16 };

// A NaN depth compares false with everything and would break the ordering that sorting and binary
// search rely on; as infinity it goes to the far end.
float SortKey(float depth) { return std::isnan(depth) ? std::numeric_limits<float>::infinity() : depth; }

// Derived types count as well. When the type is not registered the answer is false, so in picking
// a hit then counts as cover unless it carries a pick proxy.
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
    // Rounds down to an index: 201 values and q = 0.995 give element 199. The list must not be
    // empty, since size() - 1 would wrap around.
    std::size_t k = static_cast<std::size_t>(q * static_cast<double>(v.size() - 1));
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
    return v[k];
}

// Which end of a link is the far one seen from `from`, as GetOtherBoundary
// decides it: 1 when end 0 is `from`, 0 when end 1 is, -1 when neither.
int FarEnd(const NavBrushLink& link, const NavBoundaryComponent* from, bool identityValid,
           const std::array<const NavBoundaryComponent*, 2>& identity) {
    // The raw identities can be compared without reading the objects, but only while nothing has
    // been destroyed since the link was made; afterwards a new boundary could sit at an old
    // address. The caller vouches for that through identityValid.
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

// The provider is asked again at each refresh and query, so the results follow a view that changes
// between them.
NavBrushGraph::NavBrushGraph() : panSpaceProvider([] { return NavManager::ScenePanSpace(); }) {}

NavBrushGraph::~NavBrushGraph() {
    // Boundaries may outlive the graph: they must neither keep pointers into
    // the pool nor lists in the graph's storage.
    NavEpoch::NotifyEdited();
    NavEpoch::NotifyLinksChanged();
    // The links are taken out while the boundaries still use the graph's storage; detaching the
    // lists first would leave the stored end pointers aimed at lists no longer in use.
    for (int i = 0; i < _staticLinkCount + _dynamicLinkCount; ++i) EraseFromEnds(_links[static_cast<std::size_t>(i)]);
    for (auto& ref : _allBrushes) {
        NavBrushComponent* b = ref.get();
        if (!b) continue;
        b->_graphIndex = -1;
        for (auto& bref : b->boundaries()) {
            NavBoundaryComponent* bc = bref.get();
            if (!bc) continue;
            const NavLinkStore* s = bc->links.store();
            // The address range shows whether the list lives in this graph's storage; one attached
            // elsewhere in the meantime is left alone.
            if (!_stores.empty() && s >= _stores.data() && s < _stores.data() + _stores.size()) bc->links.Attach(nullptr);
        }
    }
}

int NavBrushGraph::IndexOf(const NavBrushComponent* brush) const {
    if (!brush) return -1;
    // The index is stored on the brush and may come from another graph, so it counts only if this
    // graph's slot really holds the brush.
    int i = brush->_graphIndex;
    if (i < 0 || i >= static_cast<int>(_allBrushes.size())) return -1;
    return _allBrushes[static_cast<std::size_t>(i)].get() == brush ? i : -1;
}

int NavBrushGraph::BoundIndexOf(const NavBoundaryComponent* b) const {
    if (!b || _stores.empty()) return -1;
    // The list's address doubles as a key: its offset in _stores is the store number, which leads
    // to the boundary's record without a map lookup.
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
    // Set before the work starts, so a call that comes back here during the set-up returns at
    // once.
    _initialised = true;
    _pan = panSpaceProvider ? panSpaceProvider() : NavPanSpace{};

    std::unordered_set<const NavBrushComponent*> seen;
    for (NavBrushComponent* b : brushes) {
        // Null and repeated brushes are skipped before an index is given out, which keeps
        // _graphIndex equal to the position in _allBrushes, as IndexOf requires.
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
            // Volume 3 gets bit 8. The shift is unsigned so that it stays well defined up to the
            // top bit.
            v->SetBlockingMask(static_cast<int>(1u << i));
        } else {
            v->SetBlockingMask(0);
            D::Error("More than", kMaxVolumeBlockers, "NavBlockerVolumes in the scene; this one blocks nothing",
                     v->gameObject());
        }
        _volumeBlockers.emplace_back(v);
    }
    // Sized once and not grown later: boundary lists, recent nodes and the log hold pointers to
    // elements, which a reallocation would leave dangling. MakeLinkCore drops links when the pool
    // is full.
    _links.resize(static_cast<std::size_t>(kLinksPerBrush) * _allBrushes.size());

    // One list store per boundary; a boundary listed by two brushes (a brush
    // inside another) has one list.
    std::unordered_map<const NavBoundaryComponent*, std::size_t> storeOf;
    std::vector<NavBoundaryComponent*> owners;
    for (auto& ref : _allBrushes)
        for (auto& bref : ref->boundaries())
            if (NavBoundaryComponent* bc = bref.get(); bc && storeOf.emplace(bc, owners.size()).second)
                owners.push_back(bc);
    // Built at its final size before attaching, because the boundaries keep pointers to the
    // elements.
    _stores = std::vector<NavLinkStore>(owners.size());
    for (std::size_t i = 0; i < owners.size(); ++i) owners[i]->links.Attach(&_stores[i]);
    NavEpoch::NotifyEdited();
    NavEpoch::NotifyLinksChanged();

    // Reserved up front, since _sortedBrushes and _sortedDynamicBrushes point into _entries and
    // must survive the following insertions.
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
    // Comes after the stores are attached and _brushes is sized, since it fills both the brush
    // records and the store-to-record table. SortBrushes then needs these records.
    RebuildStructure();
    _hasGeneratedStaticLinks = false;
    SortBrushes();
}

// Flattens the live brushes and boundaries into arrays. Each brush owns the consecutive range
// boundaryBegin to boundaryEnd of _bounds; destroyed boundaries are left out and a destroyed brush
// gets an empty range, so raw pointers in the records hold until the destroyed count changes
// again.
void NavBrushGraph::RebuildStructure() {
    _structureEpoch = NavEpoch::destroyed();
    _bounds.clear();
    _boundCold.clear();
    _axes.assign(_allBrushes.size(), Axes{});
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
            r.axesValid = false;
            for (auto& bref : b->boundaries()) {
                NavBoundaryComponent* bc = bref.get();
                if (!bc) continue;
                // A second brush listing the same boundary sets the flag that makes RefreshBrushes
                // work in depth order.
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
                // For a shared boundary the first record keeps the entry, so a lookup by store
                // gives one fixed record.
                if (s >= 0 && _storeToBound[static_cast<std::size_t>(s)] < 0)
                    _storeToBound[static_cast<std::size_t>(s)] = static_cast<int>(_bounds.size());
                _bounds.push_back(br);
                BoundCold cold;
                cold.owner = static_cast<int>(i);
                _boundCold.push_back(cold);
            }
        }
        r.boundaryEnd = static_cast<int>(_bounds.size());
        bool finite = std::isfinite(r.rect.x) && std::isfinite(r.rect.y) && std::isfinite(r.rect.width) &&
                      std::isfinite(r.rect.height) && std::isfinite(r.depth);
        // One bad boundary is enough to leave the whole brush out of geometric linking.
        for (int k = r.boundaryBegin; k < r.boundaryEnd; ++k) {
            const Vector3& pan = _bounds[static_cast<std::size_t>(k)].pan;
            finite = finite && std::isfinite(pan.x) && std::isfinite(pan.y) && std::isfinite(pan.z);
        }
        r.notFinite = b && !finite;
        if (r.notFinite)
            D::Error("NavBrushComponent has a position that is not a finite number; it gets no links", b->gameObject());
    }
    _editEpoch = 0; // zones and permanent connections are read again
}

// Copies zones and permanent connections into the records so the join test need not visit the
// components. The per-brush anyPermanent lets GenerateBrushLinks skip the permanent step for
// brushes without one.
void NavBrushGraph::RefreshEdits() {
    _editEpoch = NavEpoch::edited();
    for (BoundRec& b : _bounds) {
        b.zone = b.comp->zone;
        b.permanent = static_cast<bool>(b.comp->permanentConnection);
    }
    for (BrushRec& r : _brushes) {
        r.anyPermanent = false;
        for (int k = r.boundaryBegin; k < r.boundaryEnd; ++k)
            r.anyPermanent = r.anyPermanent || _bounds[static_cast<std::size_t>(k)].permanent;
    }
}

// Makes the cached boundary world positions out of date in one step, by changing the number they
// are compared with. Stamp 0 is kept for positions not yet read, so the counter passes over it.
void NavBrushGraph::NewStamp() {
    if (++_stamp == 0) {
        // Wrapped: forget every cached value.
        for (auto& b : _boundCold) b.worldStamp = 0;
        _stamp = 1;
    }
}

void NavBrushGraph::RefreshBrushes() {
    // The rebuild comes first because it resets _editEpoch, which in turn makes the next line read
    // the zones and connections into the new records.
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
        // r.p and r.q are refreshed even when this returns false; the pan data below is copied
        // only when it was recomputed.
        const bool moved = b->CalculateNavState(_pan, r.t, r.p, r.q);
        // Compared exactly, so the axes follow rotations too small for CalculateNavState to
        // report, as well as edits of the normal.
        if (!r.axesValid || r.axesQ != r.q || r.axesNormal != r.normal) {
            Axes& a = _axes[i];
            a.up = math::Rotate(r.q, math::Up());
            a.normal = math::Rotate(r.q, r.normal);
            r.axesQ = r.q;
            r.axesNormal = r.normal;
            r.axesValid = true;
        }
        if (moved) {
            r.rect = b->_panSpaceRect;
            float d = b->_panSpacePos.z;
            // Written as a negated equality so that a NaN depth also counts as changed.
            if (!(d == r.depth)) _changed[i] = 1;
            r.depth = d;
            bool finite = std::isfinite(r.rect.x) && std::isfinite(r.rect.y) && std::isfinite(r.rect.width) &&
                          std::isfinite(r.rect.height) && std::isfinite(d);
            for (int k = r.boundaryBegin; k < r.boundaryEnd; ++k) {
                BoundRec& br = _bounds[static_cast<std::size_t>(k)];
                br.pan = br.comp->panSpacePos;
                br.dir = br.comp->flattenedPanSpaceDir;
                br.front = br.comp->hasFrontFace;
                finite = finite && std::isfinite(br.pan.x) && std::isfinite(br.pan.y) && std::isfinite(br.pan.z);
            }
            // Positions that are not numbers would meet every other tile (no
            // distance test can refuse them): such a brush is left out.
            if (!finite && !r.notFinite)
                D::Error("NavBrushComponent has a position that is not a finite number; it gets no links", b->gameObject());
            r.notFinite = !finite;
        }
    };
    if (_sharedBoundaries) {
        // A boundary listed by two brushes gets its direction and front face
        // from the brush that computes last: keep the depth order.
        for (SortedNavBrush* e : _sortedBrushes) refresh(static_cast<std::size_t>(e->_index));
        // All pan data is copied again after the last brush has computed, because an earlier
        // brush's copy may hold values that a later one has since overwritten in the shared
        // boundary.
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
    // depth comparison and may come in any order; ordering by exact depth
    // (then by graph order) is one such order, and a deterministic one.
    auto less = [&](int a, int b) {
        float da = SortKey(_brushes[static_cast<std::size_t>(a)].depth);
        float db = SortKey(_brushes[static_cast<std::size_t>(b)].depth);
        if (da != db) return da < db;
        return a < b;
    };
    bool reordered = false;
    // The full sort runs when the order does not yet cover the brushes; later calls move just
    // those whose depth changed.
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
        // Brushes 0, 1, 2 at depths 1, 4, 6 with brush 0 moved to 5: kept is 1, 2 and moved is 0,
        // and the merge gives 1, 0, 2. Both inputs are separate copies, so _order can be the
        // output.
        std::merge(kept.begin(), kept.end(), moved.begin(), moved.end(), _order.begin(), less);
        reordered = true;
    }
    if (reordered) {
        // The dynamic list is filled during the same walk and so has the same depth order.
        _sortedDynamicBrushes.clear();
        for (std::size_t p = 0; p < n; ++p) {
            SortedNavBrush* e = &_entries[static_cast<std::size_t>(_order[p])];
            _sortedBrushes[p] = e;
            if (_brushes[static_cast<std::size_t>(_order[p])].dynamicMember) _sortedDynamicBrushes.push_back(e);
        }
    }
    _at.resize(n);
    _staticAfter.assign(n + 1, 0);
    _dynamicAfter.assign(n + 1, 0);
    // Runs backwards to build suffix counts that include the position itself: static, moving,
    // static gives _staticAfter 2, 1, 1, 0. The extra last element lets callers ask for p + 1 at
    // the end.
    for (std::size_t p = n; p-- > 0;) {
        const BrushRec& r = _brushes[static_cast<std::size_t>(_order[p])];
        PosHot& h = _at[p];
        h.rect = r.rect;
        h.p = r.p;
        h.chunk = r.chunk;
        h.graph = _order[p];
        h.kind = static_cast<unsigned char>((r.comp ? kPresent : 0) | (r.comp && r.isStatic ? kStatic : 0) |
                                            (r.dynamicMember ? kDynamicMember : 0) | (r.comp && r.active ? kActive : 0) |
                                            (r.comp && r.anyPermanent ? kPermanent : 0));
        _staticAfter[p] = _staticAfter[p + 1] + ((h.kind & kStatic) ? 1 : 0);
        _dynamicAfter[p] = _dynamicAfter[p + 1] + ((h.kind & kDynamicMember) ? 1 : 0);
    }
}

// ---- rescans ---------------------------------------------------------------

void NavBrushGraph::EraseFromEnds(NavBrushLink& link) {
    for (int k = 0; k < 2; ++k) {
        // An end outside the graph's storage is reached through its handle, so a boundary that has
        // been destroyed is simply passed over.
        if (NavLinkStore* s = link._endStore[static_cast<std::size_t>(k)]) s->erase_first(&link);
        else if (NavBoundaryComponent* b = link.boundaries[static_cast<std::size_t>(k)].get())
            b->links.store()->erase_first(&link);
    }
}

void NavBrushGraph::ClearLinks() {
    NavEpoch::NotifyLinksChanged();
    NavBrushLink* first = _links.data() + _staticLinkCount;
    NavBrushLink* last = first + _dynamicLinkCount;
    // Ends outside the graph's storage are found through the links; every
    // list in the storage drops its dynamic links in one sweep, which
    // leaves each list what removing the links one by one would.
    for (NavBrushLink* l = first; l != last; ++l)
        if (l->enabled)
            for (int k = 0; k < 2; ++k)
                if (!l->_endStore[static_cast<std::size_t>(k)])
                    if (NavBoundaryComponent* b = l->boundaries[static_cast<std::size_t>(k)].get())
                        b->links.store()->erase_first(l);
    // Records which lists still hold static links, so CommitJoinView can skip reading the others.
    _hasStatic.assign(_stores.size(), 0);
    for (std::size_t i = 0; i < _stores.size(); ++i) {
        NavLinkStore& s = _stores[i];
        if (_dynamicLinkCount > 0) s.remove_range(first, last);
        _hasStatic[i] = s.size() > 0; // what is left is static
    }
    // Comes after the lists are cleaned, since the first loop relies on enabled. The handles,
    // identities and epoch stay in the slot, which lets MakeLinkCore reuse them when the same
    // boundaries land there again.
    for (NavBrushLink* l = first; l != last; ++l) {
        l->enabled = false;
        l->blockingMask = 0;
        l->flags = NavAccessFlags::None;
    }
    _dynamicLinkCount = 0;
}

void NavBrushGraph::UpdateLinks() {
    if (!_initialised) Init();
    NavEpoch::NotifyLinksChanged();
    _staticTestCount = 0;
    _dynamicTestCount = 0;
    _poolFullLogged = false;
    // Done before the refresh, while the dynamic region still describes the links of the previous
    // rescan.
    ClearLinks();
    SortBrushes();
    // Set only after SortBrushes: from here the helpers read brush data from the records instead
    // of the components, and the records must be fresh for that.
    _inRescan = true;
    _planes.clear();
    // The inverse matrix is taken once per plane, since the pair tests use it for many pairs.
    for (auto& ref : _blockers)
        if (NavBlockerPlane* p = ref.get()) _planes.push_back({p, p->transform()->worldToLocalMatrix()});
    const bool staticPass = !_hasGeneratedStaticLinks;
    PlanPairs(staticPass);
    const int n = static_cast<int>(_order.size());
    _deferring = true;
    _removedWhileDeferring = 0;
    // No store has a recent link yet; -1 ends a chain.
    _recentHead.assign(_stores.size(), -1);
    _recentNodes.clear();
    _log.clear();
    for (int i = 0; i < n; ++i) {
        // The static pass leaves moving brushes out as tops; their geometric links come with the
        // next call of UpdateLinks.
        if (staticPass && !(_at[static_cast<std::size_t>(i)].kind & kStatic)) {
            _sortedBrushes[static_cast<std::size_t>(i)]->visited = true;
            continue;
        }
        GenerateBrushLinks(i, staticPass);
    }
    _deferring = false;
    // Has to come before the volumes are applied, because they find links by walking the boundary
    // lists.
    ApplyLoggedLinks();
    _hasGeneratedStaticLinks = true;
    _inRescan = false;
    // The links just made carry an empty mask, so the volumes mark them again here, also when no
    // volume has moved.
    for (auto& ref : _volumeBlockers)
        if (NavBlockerVolume* v = ref.get()) v->ApplyCollidingBrushesNav(*this);
}

bool NavBrushGraph::Intersects(const Rect& a, const Rect& b) { return RectUtil::Intersects(a, b); }

// Accepts a pair only with the brush nearer in depth order as top, which keeps a pair from being
// planned in both directions.
bool NavBrushGraph::PairTested(int topPos, int otherPos, bool staticPass) {
    // What the pair loops and the first tests of a brush pair
    // decide from the two brushes alone.
    if (otherPos <= topPos) return false;
    const PosHot& top = _at[static_cast<std::size_t>(topPos)];
    const PosHot& other = _at[static_cast<std::size_t>(otherPos)];
    if (!(top.kind & kActive) || !(other.kind & kPresent)) return false;
    const bool topStatic = top.kind & kStatic;
    if (staticPass) {
        if (!topStatic || !(other.kind & kStatic)) return false;
    } else if (topStatic && !(other.kind & kDynamicMember)) {
        return false;
    }
    if (!(other.kind & kActive) || other.graph == top.graph) return false;
    if (_brushes[static_cast<std::size_t>(top.graph)].notFinite || _brushes[static_cast<std::size_t>(other.graph)].notFinite)
        return false;
    // Brushes of different chunks can join when both are moving; if either is static the chunks
    // must match. Static in chunk 1 and moving in chunk 2 is refused, moving in 1 and moving in 2
    // goes on to the next test.
    if (top.chunk != other.chunk && (topStatic || (other.kind & kStatic))) return false;
    if (!Intersects(top.rect, other.rect)) return false;
    for (const PlaneRec& p : _planes)
        if (p.plane->DoesBlockLocal(math::MultiplyPoint3x4(p.toLocal, top.p), math::MultiplyPoint3x4(p.toLocal, other.p)))
            return false;
    return true;
}

// Stores with the candidate what the commit step needs, so the commit reads neither boundary
// record. JoinPure has to pass first: it guarantees that both ends have a parent brush, which
// LinkAccess reads without checking.
void NavBrushGraph::PlanPair(int topPos, int t, int otherPos, int o, bool staticPass) {
    if (!PairTested(topPos, otherPos, staticPass)) return;
    BoundRec& T = _bounds[static_cast<std::size_t>(t)];
    BoundRec& O = _bounds[static_cast<std::size_t>(o)];
    if (T.permanent || !JoinPure(T, O, t, o)) return;
    const BrushRec& top = _brushes[static_cast<std::size_t>(_at[static_cast<std::size_t>(topPos)].graph)];
    const BrushRec& other = _brushes[static_cast<std::size_t>(_at[static_cast<std::size_t>(otherPos)].graph)];
    Candidate c;
    // Sorting by this number sorts by other brush, then top boundary, then other boundary:
    // position 5 with offsets 1 and 2 sorts before position 5 with offsets 2 and 0. The offsets
    // have 16 bits each, so a brush must stay below 65536 boundaries.
    c.key = (static_cast<std::uint64_t>(otherPos) << 32) | (static_cast<std::uint64_t>(t - top.boundaryBegin) << 16) |
            static_cast<std::uint64_t>(o - other.boundaryBegin);
    c.top = topPos;
    const End te = EndOf(T), oe = EndOf(O);
    c.tComp = te.comp;
    c.oComp = oe.comp;
    c.tStore = te.store;
    c.oStore = oe.store;
    c.tBrush = te.brush;
    c.oBrush = oe.brush;
    c.tStatic = te.isStatic;
    c.oStatic = oe.isStatic;
    c.oDepth = O.pan.z;
    c.flags = static_cast<unsigned char>(LinkAccess(te, oe));
    c.stairsRule = StairsRuleApplies(T, t);
    _plan.push_back(c);
}

void NavBrushGraph::PlanPairs(bool staticPass) {
    // Boundaries that may join another (no permanent connection) go into a
    // grid by pan x-y, in cells at least as wide as the join distance, so
    // every boundary within it lies in the 3 x 3 cells around. Cell numbers
    // are clamped at the edges of the area where most boundaries lie, which
    // keeps that true however far out a stray boundary lies. Every pair
    // within the distance is then found cell by cell (in memory order) and
    // given every test that does not depend on the links made so far; what
    // passes is listed under the brush nearer in depth order, which tests
    // the pair as its top.
    const int n = static_cast<int>(_order.size());
    _posOf.assign(_brushes.size(), -1);
    // Inverse of _order, from graph index to depth position.
    for (int p = 0; p < n; ++p) _posOf[static_cast<std::size_t>(_order[static_cast<std::size_t>(p)])] = p;
    _plan.clear();
    _gridW = _gridH = 0;
    // The boundaries that may join, in one pass over the records.
    _gridInput.clear();
    for (std::size_t g = 0; g < _brushes.size(); ++g) {
        const BrushRec& r = _brushes[g];
        if (!r.comp || r.notFinite) continue;
        for (int k = r.boundaryBegin; k < r.boundaryEnd; ++k) {
            const BoundRec& b = _bounds[static_cast<std::size_t>(k)];
            if (!b.permanent) _gridInput.push_back({b.pan.x, b.pan.y, _posOf[g], k});
        }
    }
    const std::size_t count = _gridInput.size();
    if (count > 0) {
        // The area from a sample of the boundaries.
        std::vector<float> xs, ys;
        // Takes one boundary in eight. Index 0 is always in the sample, so the lists given to
        // Quantile are not empty.
        for (std::size_t i = 0; i < count; i += 8) {
            xs.push_back(_gridInput[i].x);
            ys.push_back(_gridInput[i].y);
        }
        float cell = 0.32f; // just over the join distance, the square root of 0.1
        // Cutting half a percent at each end keeps a few far-off boundaries from stretching the
        // grid; they fall into the edge cells.
        float x0 = static_cast<float>(Quantile(xs, 0.005)), x1 = static_cast<float>(Quantile(xs, 0.995));
        float y0 = static_cast<float>(Quantile(ys, 0.005)), y1 = static_cast<float>(Quantile(ys, 0.995));
        // Ties the grid's memory to the number of boundaries. With 100 boundaries the target is
        // 464 cells; an area needing 1856 is four times that, so the cell side grows by about the
        // square root of 4, from 0.32 to 0.64. Larger cells still satisfy the 3 x 3 rule.
        const double maxCells = 4.0 * static_cast<double>(count) + 64.0;
        double w = std::floor((static_cast<double>(x1) - x0) / cell) + 1, h = std::floor((static_cast<double>(y1) - y0) / cell) + 1;
        if (w * h > maxCells) {
            cell *= static_cast<float>(std::sqrt(w * h / maxCells) * 1.0001);
            w = std::floor((static_cast<double>(x1) - x0) / cell) + 1;
            h = std::floor((static_cast<double>(y1) - y0) / cell) + 1;
        }
        _gridW = static_cast<int>(std::clamp(w, 1.0, maxCells));
        _gridH = static_cast<int>(std::clamp(h, 1.0, maxCells));
        _gridX0 = x0;
        _gridY0 = y0;
        _gridInvCell = 1.0 / static_cast<double>(cell);

        _cellStart.assign(static_cast<std::size_t>(_gridW) * static_cast<std::size_t>(_gridH) + 1, 0);
        _cellOf.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            int c = CellY(_gridInput[i].y) * _gridW + CellX(_gridInput[i].x);
            _cellOf[i] = c;
            // Counted one place to the right, so the running sum below turns counts into start
            // offsets: cells holding 2, 0 and 3 items give starts 0, 2, 2, 5, and the end of a
            // cell is the start of the next.
            ++_cellStart[static_cast<std::size_t>(c) + 1];
        }
        for (std::size_t c = 1; c < _cellStart.size(); ++c) _cellStart[c] += _cellStart[c - 1];
        _cellItems.resize(count);
        // A copy of the starts is used as write positions, because _cellStart itself is still
        // needed to find the cells.
        _cellFill.assign(_cellStart.begin(), _cellStart.end() - 1);
        for (std::size_t i = 0; i < count; ++i)
            _cellItems[static_cast<std::size_t>(_cellFill[static_cast<std::size_t>(_cellOf[i])]++)] = _gridInput[i];

        // Slightly wide, so rounding here cannot drop a pair that the test in JoinPure would
        // accept.
        constexpr float kNear = kMaxJoinSqrDistance * 1.001f; // the exact test comes later
        for (int c = 0; c < _gridW * _gridH; ++c) {
            const int first = _cellStart[static_cast<std::size_t>(c)], last = _cellStart[static_cast<std::size_t>(c) + 1];
            if (first == last) continue;
            const int cx = c % _gridW, cy = c / _gridW;
            const int x0c = std::max(0, cx - 1), x1c = std::min(_gridW - 1, cx + 1);
            for (int y = std::max(0, cy - 1); y <= std::min(_gridH - 1, cy + 1); ++y) {
                // The cells of one row of the neighbourhood are consecutive.
                const int b0 = _cellStart[static_cast<std::size_t>(y * _gridW + x0c)];
                const int b1 = _cellStart[static_cast<std::size_t>(y * _gridW + x1c) + 1];
                for (int a = first; a < last; ++a) {
                    const CellItem& A = _cellItems[static_cast<std::size_t>(a)];
                    for (int b = b0; b < b1; ++b) {
                        const CellItem& B = _cellItems[static_cast<std::size_t>(b)];
                        // The neighbourhoods overlap, so a pair of boundaries turns up from both
                        // sides; it is kept from the nearer brush's side. Equal positions mean two
                        // boundaries of the same brush, which do not join each other.
                        if (B.pos <= A.pos) continue;
                        float dx = A.x - B.x, dy = A.y - B.y;
                        if (dx * dx + dy * dy > kNear) continue;
                        PlanPair(A.pos, A.bound, B.pos, B.bound, staticPass);
                    }
                }
            }
        }
    } else {
        _cellStart.assign(1, 0);
        _cellItems.clear();
    }

    // By top, each top's candidates in the pair-by-pair order: later brushes in
    // depth order, then the top's boundaries, then the other's.
    _topPairStart.assign(static_cast<std::size_t>(n) + 1, 0);
    // The same counting sort as for the cells, now grouping the candidates by top.
    for (const Candidate& c : _plan) ++_topPairStart[static_cast<std::size_t>(c.top) + 1];
    for (std::size_t p = 1; p < _topPairStart.size(); ++p) _topPairStart[p] += _topPairStart[p - 1];
    _topPlan.resize(_plan.size());
    _cellFill.assign(_topPairStart.begin(), _topPairStart.end() - 1);
    for (const Candidate& c : _plan) _topPlan[static_cast<std::size_t>(_cellFill[static_cast<std::size_t>(c.top)]++)] = c;
    for (int i = 0; i < n; ++i) {
        auto first = _topPlan.begin() + _topPairStart[static_cast<std::size_t>(i)];
        auto last = _topPlan.begin() + _topPairStart[static_cast<std::size_t>(i) + 1];
        // Keys within one top differ, so the result does not depend on the order in which the grid
        // found the pairs.
        if (last - first > 1)
            std::sort(first, last, [](const Candidate& a, const Candidate& b) { return a.key < b.key; });
    }
}

// Commits the planned links of the brush at depth position i. Tops must be handled in ascending
// order, because whether a candidate passes depends on the links that earlier tops made or
// removed.
void NavBrushGraph::GenerateBrushLinks(int i, bool doStaticLinks) {
    _sortedBrushes[static_cast<std::size_t>(i)]->visited = true;
    const PosHot& hot = _at[static_cast<std::size_t>(i)];
    if (!(hot.kind & kActive)) return;
    const bool topStatic = hot.kind & kStatic;
    const int n = static_cast<int>(_order.size());
    // The pair tests of this top, counted as testing every pair would count them.
    if (doStaticLinks) _staticTestCount += _staticAfter[static_cast<std::size_t>(i) + 1];
    else if (topStatic) _staticTestCount += _dynamicAfter[static_cast<std::size_t>(i)];
    else _dynamicTestCount += n - 1 - i;

    // The planned pairs, brush by brush: the first pair that also passes the
    // test on the links made so far is linked.
    const int end = _topPairStart[static_cast<std::size_t>(i) + 1];
    // The upper half of the key is the other brush's position, so equal values form one group. The
    // break after a link leaves the rest of the group unused: a pair of brushes gets at most one
    // geometric link per rescan.
    for (int q = _topPairStart[static_cast<std::size_t>(i)]; q < end;) {
        const std::uint64_t other = _topPlan[static_cast<std::size_t>(q)].key >> 32;
        int groupEnd = q;
        while (groupEnd < end && (_topPlan[static_cast<std::size_t>(groupEnd)].key >> 32) == other) ++groupEnd;
        for (; q < groupEnd; ++q) {
            const Candidate& c = _topPlan[static_cast<std::size_t>(q)];
            if (!CommitJoinView(c)) continue;
            // Runs before the new link is made, so that the new link cannot be among those
            // removed.
            if (c.stairsRule) CommitRemoveLeavingStairs(c.oComp, c.oStore);
            MakeLinkCore(c.T(), c.O(), static_cast<NavAccessFlags>(c.flags));
            break;
        }
        q = groupEnd;
    }

    // Permanent links of the top's boundaries.
    if (!(hot.kind & kPermanent)) return;
    const BrushRec& top = _brushes[static_cast<std::size_t>(hot.graph)];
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
        // Two static ends were already joined in the static pass, and that link is still in the
        // pool.
        if (topStatic && eb.isStatic && !doStaticLinks) continue;
        // Permanent links bypass the zone, distance, depth and blocking-plane tests.
        MakeLinkEnds(EndOf(a), eb);
    }
}

// ---- the join test ---------------------------------------------------------

const NavBrushGraph::BrushWorld NavBrushGraph::WorldOfIndex(int index) {
    const Axes& a = _axes[static_cast<std::size_t>(index)];
    return {_brushes[static_cast<std::size_t>(index)].p, a.up, a.normal};
}

NavBrushGraph::BrushWorld NavBrushGraph::WorldOfComp(NavBrushComponent* brush) {
    // During a rescan the records are current and cheaper to read; outside one, the transform is
    // read directly. A null brush gives a default value.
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

Vector3 NavBrushGraph::WorldPosOf(const BoundRec& b, int record) {
    // A negative record number marks a record built by LiveRec, which has no cache slot.
    if (record < 0) return b.t->position();
    BoundCold& c = _boundCold[static_cast<std::size_t>(record)];
    if (c.worldStamp != _stamp) {
        c.worldPos = b.t->position();
        c.worldStamp = _stamp;
    }
    return c.worldPos;
}

// Builds a record from the component for use outside a rescan. The pan values are those of the
// last calculation and are not recomputed here.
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

// Holds the tests whose outcome does not depend on links already made, which is what allows
// PlanPairs to run them ahead. The cheap comparisons come first, and world positions are read last
// since few pairs get that far.
bool NavBrushGraph::JoinPure(BoundRec& T, BoundRec& O, int tRecord, int oRecord) {
    if (O.permanent) return false;
    if (T.zone != O.zone) return false;
    // Offsets of 0.2 and 0.2 give 0.08 and pass; 0.3 and 0.2 give 0.13 and fail.
    float dx = T.pan.x - O.pan.x, dy = T.pan.y - O.pan.y;
    if (dx * dx + dy * dy > kMaxJoinSqrDistance) return false;
    // Depth alone does not refuse a join: boundaries can lie far apart in depth and still meet on
    // screen, unless T shows its front face there.
    if (T.pan.z < O.pan.z - kFrontFaceDepth && T.front) return false;
    if (!T.parentComp || !O.parentComp) return false;
    // The brushes' axes; their positions only when the side test needs them.
    const bool tRec = _inRescan && T.parent >= 0, oRec = _inRescan && O.parent >= 0;
    BrushWorld tw, ow;
    if (tRec) {
        tw.up = _axes[static_cast<std::size_t>(T.parent)].up;
        tw.normal = _axes[static_cast<std::size_t>(T.parent)].normal;
    } else {
        tw = WorldOfComp(T.parentComp);
    }
    if (oRec) {
        ow.up = _axes[static_cast<std::size_t>(O.parent)].up;
        ow.normal = _axes[static_cast<std::size_t>(O.parent)].normal;
    } else {
        ow = WorldOfComp(O.parentComp);
    }
    if (glm::dot(tw.up, ow.up) < kCos110) return false;
    // Each direction runs from its brush's centre to the boundary, so two tiles meeting edge to
    // edge point at each other and give about -1. A zero direction gives 0 and goes on to the side
    // test.
    float b = glm::dot(T.dir, O.dir);
    if (b > kCos10) return false;
    if (b > kCos160) {
        if (tRec) tw.position = _brushes[static_cast<std::size_t>(T.parent)].p;
        if (oRec) ow.position = _brushes[static_cast<std::size_t>(O.parent)].p;
        // Equals T's offset from its brush centre minus O's offset from its own, so the distance
        // between the two tiles cancels out.
        Vector3 d = (WorldPosOf(T, tRecord) - WorldPosOf(O, oRecord)) + (ow.position - tw.position);
        float sT = glm::dot(d, tw.normal) >= 0.0f ? 1.0f : -1.0f;
        float sO = glm::dot(d, ow.normal) >= 0.0f ? 1.0f : -1.0f;
        // The difference has to lie on opposite sides of the two surfaces. Two tiles with the same
        // normal always get the same sign, so flat neighbours join only through the nearly
        // opposite case above, not around a corner.
        if (sT == sO) return false;
    }
    return true;
}

bool NavBrushGraph::ViewRefuses(const NavBrushLink& link, const NavBoundaryComponent* t, float oDepth) {
    // A link of T that leads to a tile more than 0.5 nearer the viewer than
    // O, facing the viewer, refuses the join.
    const bool identityValid = _inRescan && link._epoch == NavEpoch::destroyed() && link._endIdentity[0];
    int k = FarEnd(link, t, identityValid, link._endIdentity);
    if (k < 0) return false;
    float xz;
    NavBrushComponent* xb;
    int xbIndex = -1;
    const NavLinkStore* xs = link._endStore[static_cast<std::size_t>(k)];
    // The record is used only when the identities hold; otherwise the far end is read through its
    // handle, which may turn out empty.
    int xr = identityValid && xs ? _storeToBound[static_cast<std::size_t>(StoreIndex(xs))] : -1;
    if (xr >= 0) {
        const BoundRec& X = _bounds[static_cast<std::size_t>(xr)];
        xz = X.pan.z;
        xb = X.parentComp;
        xbIndex = X.parent;
    } else {
        NavBoundaryComponent* x = link.boundaries[static_cast<std::size_t>(k)].get();
        if (!x) return false;
        xz = x->panSpacePos.z;
        xb = x->parentBrush();
    }
    // With O at depth 10, a linked tile at 9.2 is below 9.5 and refuses the join if its normal
    // gives less than 0.1 with the view direction; one at 9.7 does not.
    if (xz < oDepth - kFrontFaceDepth && xb) {
        Vector3 n = xbIndex >= 0 && _inRescan ? _axes[static_cast<std::size_t>(xbIndex)].normal : WorldOfComp(xb).normal;
        if (glm::dot(n, _pan.viewForward) < kFacingViewer) return true;
    }
    return false;
}

bool NavBrushGraph::JoinView(BoundRec& T, BoundRec& O) {
    // The one test that reads the links already made.
    const NavLinkStore* links = T.store ? T.store : T.comp->links.store();
    for (std::size_t i = 0; i < links->size(); ++i)
        if (ViewRefuses(*links->data()[i], T.comp, O.pan.z)) return false;
    return true;
}

bool NavBrushGraph::CommitJoinView(const Candidate& c) {
    // T's links now: the static ones kept in its list and those made in this rescan.
    const int s = StoreIndex(c.tStore);
    // The boundary lists do not yet contain this rescan's links, so both sources must be read: the
    // list for static links and the chain for recent ones.
    if (_hasStatic[static_cast<std::size_t>(s)]) {
        const NavLinkStore* links = c.tStore;
        for (std::size_t i = 0; i < links->size(); ++i)
            if (ViewRefuses(*links->data()[i], c.tComp, c.oDepth)) return false;
    }
    for (int n = _recentHead[static_cast<std::size_t>(s)]; n >= 0; n = _recentNodes[static_cast<std::size_t>(n)].next) {
        const NavBrushLink& link = *_recentNodes[static_cast<std::size_t>(n)].link;
        // Removed links stay in the chain and are told apart by enabled.
        if (link.enabled && ViewRefuses(link, c.tComp, c.oDepth)) return false;
    }
    return true;
}

// Strips O of its recent links that lead to something other than stairs, so the foot of the stairs
// takes their place. RemoveLink changes only the link here and not the chain, which is why
// removing during the walk works.
void NavBrushGraph::CommitRemoveLeavingStairs(NavBoundaryComponent* oComp, NavLinkStore* store) {
    // Only links made in this rescan can go (static links stay).
    const int s = StoreIndex(store);
    for (int n = _recentHead[static_cast<std::size_t>(s)]; n >= 0; n = _recentNodes[static_cast<std::size_t>(n)].next) {
        NavBrushLink* link = _recentNodes[static_cast<std::size_t>(n)].link;
        if (!link->enabled || link->isStatic) continue;
        int k = FarEnd(*link, oComp, true, link->_endIdentity);
        NavBrushComponent::Type xType = NavBrushComponent::Type::Flat;
        bool hasBrush = false;
        if (k >= 0 && link->_endBrush[static_cast<std::size_t>(k)] >= 0) {
            xType = _brushes[static_cast<std::size_t>(link->_endBrush[static_cast<std::size_t>(k)])].type;
            hasBrush = true;
        } else if (k >= 0) {
            NavBoundaryComponent* x = link->boundaries[static_cast<std::size_t>(k)].get();
            NavBrushComponent* xb = x ? x->parentBrush() : nullptr;
            hasBrush = xb != nullptr;
            if (xb) xType = xb->type;
        } else {
            continue; // not an end of this list (cannot happen)
        }
        // A far end without a brush cannot be shown to be stairs, so its link goes too.
        if (!hasBrush || xType != NavBrushComponent::Type::Stairs) RemoveLink(link);
    }
}

// Turns the log into list entries with a stable counting sort by store. Pushing in this order
// gives each list the sequence it would have had without deferring.
void NavBrushGraph::ApplyLoggedLinks() {
    // Store by store, each store's links in the order they were made.
    _logStart.assign(_stores.size() + 1, 0);
    for (const LoggedEnd& e : _log) ++_logStart[static_cast<std::size_t>(e.store) + 1];
    for (std::size_t i = 1; i < _logStart.size(); ++i) _logStart[i] += _logStart[i - 1];
    _logSorted.resize(_log.size());
    _logFill.assign(_logStart.begin(), _logStart.end() - 1);
    for (const LoggedEnd& e : _log) _logSorted[static_cast<std::size_t>(_logFill[static_cast<std::size_t>(e.store)]++)] = e;
    // When nothing was removed the links need not be read at all; otherwise a disabled link is
    // kept out of the lists here.
    const bool anyRemoved = _removedWhileDeferring > 0;
    for (const LoggedEnd& e : _logSorted)
        if (!anyRemoved || e.link->enabled) _stores[static_cast<std::size_t>(e.store)].push_back(e.link);
    _log.clear();
}

// The record numbers are -1, so world positions are read directly and not from the cache.
bool NavBrushGraph::CanConnectRec(BoundRec& T, BoundRec& O) { return JoinPure(T, O, -1, -1) && JoinView(T, O); }

bool NavBrushGraph::CanConnect(NavBoundaryComponent* topBoundary, NavBoundaryComponent* otherBoundary, bool) {
    if (!topBoundary || !otherBoundary) return false;
    // Outside a rescan, cached positions and the pan space may be old, so both are renewed before
    // the test.
    NewStamp();
    _pan = panSpaceProvider ? panSpaceProvider() : NavPanSpace{};
    BoundRec t = LiveRec(topBoundary), o = LiveRec(otherBoundary);
    return CanConnectRec(t, o);
}

bool NavBrushGraph::StairsRuleApplies(BoundRec& T, int tRecord) {
    // T is the lower end of stairs that do not face the viewer.
    NavBrushComponent* tb = T.parentComp;
    if (!tb) return false;
    const bool fromRecord = _inRescan && T.parent >= 0;
    NavBrushComponent::Type type = fromRecord ? _brushes[static_cast<std::size_t>(T.parent)].type : tb->type;
    if (type != NavBrushComponent::Type::Stairs) return false;
    const Transform* brushTransform = fromRecord ? _brushes[static_cast<std::size_t>(T.parent)].t : tb->transform();
    // A direct child already has its position in the brush's space; a boundary nested deeper is
    // converted through world space.
    Vector3 local = T.t->parent() == brushTransform ? T.t->localPosition()
                                                    : brushTransform->InverseTransformPoint(WorldPosOf(T, tRecord));
    BrushWorld w = fromRecord ? WorldOfIndex(T.parent) : WorldOfComp(tb);
    if (glm::dot(local, w.up) >= 0.0f) return false;
    // A dot product of 0 is above -0.3, so the rule applies; stairs turned to the viewer at -0.5
    // keep the other links of the boundary at their foot.
    return glm::dot(w.normal, _pan.viewForward) > kStairsFacingViewer;
}

// ---- the pool --------------------------------------------------------------

NavBrushGraph::End NavBrushGraph::EndOf(NavBoundaryComponent* b) {
    End e;
    e.comp = b;
    int r = BoundIndexOf(b);
    // The comparison with b confirms the record before it is used. A boundary outside the graph
    // falls through to its live state and gets no store, so its links go straight into its own
    // list.
    if (r >= 0 && _bounds[static_cast<std::size_t>(r)].comp == b) return EndOf(_bounds[static_cast<std::size_t>(r)]);
    e.brush = IndexOf(b->parentBrush());
    e.resolved = ResolveParentBrush(b);
    e.isStatic = _inRescan && e.brush >= 0 ? _brushes[static_cast<std::size_t>(e.brush)].isStatic
                                           : (e.resolved && e.resolved->isStatic);
    return e;
}

NavBrushGraph::End NavBrushGraph::EndOf(const BoundRec& r) {
    End e;
    e.comp = r.comp;
    e.store = r.store;
    e.brush = r.parent;
    // resolved can be set while brush is -1: the boundary then has a brush that this graph does
    // not hold, and its data is read from the component.
    e.resolved = r.parentComp ? r.parentComp : ResolveParentBrush(r.comp);
    e.isStatic = _inRescan && e.brush >= 0 ? _brushes[static_cast<std::size_t>(e.brush)].isStatic
                                           : (e.resolved && e.resolved->isStatic);
    return e;
}

// Picks the kind of passage from the first rule that fits, so the order of the tests matters, and
// so does the order of the ends: Flat to Ladder gives Ladder, while Ladder to Flat gives Stairs.
// Both ends must have a resolved brush.
NavAccessFlags NavBrushGraph::LinkAccess(const End& a, const End& b) {
    auto upOf = [&](const End& e) {
        return _inRescan && e.brush >= 0 ? _axes[static_cast<std::size_t>(e.brush)].up : WorldOfComp(e.resolved).up;
    };
    auto typeOf = [&](const End& e) {
        return _inRescan && e.brush >= 0 ? _brushes[static_cast<std::size_t>(e.brush)].type : e.resolved->type;
    };
    using T = NavBrushComponent::Type;
    // Comes before the types: two tiles at a right angle have a dot product of 0 and are joined as
    // walls, even if one is stairs.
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

// Moves a link to another slot and redirects the pointers to it in the chains, the log and the
// lists. Links logged in this rescan are not in the graph's lists yet, which is why the log has to
// be corrected as well.
void NavBrushGraph::RelocateDynamicSlot(int from, int to) {
    NavBrushLink& src = _links[static_cast<std::size_t>(from)];
    NavBrushLink& dst = _links[static_cast<std::size_t>(to)];
    dst = src;
    for (RecentNode& n : _recentNodes)
        if (n.link == &src) n.link = &dst;
    for (LoggedEnd& e : _log)
        if (e.link == &src) e.link = &dst;
    for (int k = 0; k < 2; ++k) {
        if (NavLinkStore* s = dst._endStore[static_cast<std::size_t>(k)]) s->replace(&src, &dst);
        else if (NavBoundaryComponent* b = dst.boundaries[static_cast<std::size_t>(k)].get())
            b->links.store()->replace(&src, &dst);
    }
}

NavBrushLink* NavBrushGraph::MakeLink(NavBoundaryComponent* a, NavBoundaryComponent* b) {
    if (!a || !b) return nullptr;
    NavEpoch::NotifyLinksChanged();
    // EndOf reads raw pointers from the records, so they are rebuilt first if something has been
    // destroyed.
    if (_structureEpoch != NavEpoch::destroyed()) RebuildStructure();
    return MakeLinkEnds(EndOf(a), EndOf(b));
}

NavBrushLink* NavBrushGraph::MakeLinkEnds(const End& a, const End& b, std::optional<NavAccessFlags> flags) {
    // A missing brush on either end stops here, since LinkAccess reads both.
    if (!a.resolved || !b.resolved) {
        D::Error("Cannot link a NavBoundaryComponent without a NavBrushComponent on its parent object",
                 (a.resolved ? b.comp : a.comp)->gameObject());
        return nullptr;
    }
    return MakeLinkCore(a, b, flags ? *flags : LinkAccess(a, b));
}

NavBrushLink* NavBrushGraph::MakeLinkCore(const End& a, const End& b, NavAccessFlags flags) {
    // Logged once per rescan, as UpdateLinks resets the flag. This test also guarantees the free
    // slot behind the dynamic region that RelocateDynamicSlot needs.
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
    const bool isStatic = a.isStatic && b.isStatic;
    int slot;
    if (isStatic) {
        // This arises in the static pass when a permanent link to a moving brush was made earlier.
        // With 4 static and 2 dynamic links, slot 4 moves to 6, the new static link takes 4, and
        // the dynamic region becomes 5 and 6.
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
    // A different epoch means something was destroyed since the slot was filled, so an equal
    // address no longer proves that it is the same boundary.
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
    // Each end is entered separately: in the chain and the log while a rescan defers, or directly
    // in the list when not deferring or when the end lies outside the graph's storage.
    for (const End* e : {&a, &b}) {
        if (_deferring && e->store) {
            const int s = StoreIndex(e->store);
            // The new node points at the old head and becomes the head itself, so a chain runs
            // from the newest link to the oldest.
            _recentNodes.push_back({&link, _recentHead[static_cast<std::size_t>(s)]});
            _recentHead[static_cast<std::size_t>(s)] = static_cast<int>(_recentNodes.size()) - 1;
            _log.push_back({s, &link});
        } else {
            (e->store ? e->store : e->comp->links.store())->push_back(&link);
        }
    }
    link.flags = flags;
    return &link;
}

void NavBrushGraph::RemoveLink(NavBrushLink* link) {
    if (!link) return;
    NavEpoch::NotifyLinksChanged();
    // Static links are made only in the first rescan, so one removed here would not come back with
    // the next.
    if (link->isStatic) {
        D::Error("RemoveLink is for dynamic links; a static link stays");
        return;
    }
    if (link->enabled) {
        if (_deferring) {
            // Tells ApplyLoggedLinks that it has to check enabled before it enters a link.
            ++_removedWhileDeferring;
            // Made in this rescan: its lists in the graph's storage get it
            // only if it is still enabled at the end; others already have it.
            for (int k = 0; k < 2; ++k)
                if (!link->_endStore[static_cast<std::size_t>(k)])
                    if (NavBoundaryComponent* b = link->boundaries[static_cast<std::size_t>(k)].get())
                        b->links.store()->erase_first(link);
        } else {
            EraseFromEnds(*link);
        }
    }
    // The slot stays occupied and the dynamic count unchanged until ClearLinks, so no other link
    // has to move.
    link->enabled = false;
}

// ---- queries ---------------------------------------------------------------

std::vector<NavBrushComponent*> NavBrushGraph::FindBrushesInRegion(const Transform* position, Vector3 size) {
    std::vector<NavBrushComponent*> result;
    if (!position || _sortedBrushes.empty()) return result;
    NavPanSpace pan = panSpaceProvider ? panSpaceProvider() : NavPanSpace{};
    // The search uses the depths of the last SortBrushes to narrow the range, then tests the
    // current world position of each brush left.
    const float a = pan.WorldToPan(position->position()).z;
    // The box's reach along pan z: every point inside lies within this of a,
    // so the depth walk below cannot miss a brush inside the box.
    Matrix4x4 boxToPan = pan.worldToPan * position->localToWorldMatrix();
    float reach = 0.0f;
    // Adds the pan z share of each box axis, half the size each. A box of size 2 aligned with the
    // view and unscaled reaches 1; at object scale 10 it reaches 10, more than the length of size,
    // about 3.46.
    for (int k = 0; k < 3; ++k) reach += std::fabs(boxToPan[k][2]) * std::fabs(size[k]) * 0.5f;
    const float r = std::max(glm::length(size), reach * 1.0001f + 1e-4f);
    auto firstWithin = std::partition_point(_sortedBrushes.begin(), _sortedBrushes.end(),
                                            [&](const SortedNavBrush* e) { return SortKey(e->depth) <= a - r; });
    Matrix4x4 toLocal = position->worldToLocalMatrix();
    const Vector3 half = size * 0.5f;
    // The list runs from near to far, so the walk can stop at the first brush beyond the range. A
    // NaN depth fails the comparison and ends the walk too, and such brushes come last.
    for (auto it = firstWithin; it != _sortedBrushes.end() && std::fabs((*it)->depth - a) < r; ++it) {
        NavBrushComponent* b = (*it)->brush.get();
        if (!b) continue;
        Vector3 l = math::MultiplyPoint3x4(toLocal, b->transform()->position());
        if (std::fabs(l.x) <= half.x && std::fabs(l.y) <= half.y && std::fabs(l.z) <= half.z) result.push_back(b);
    }
    return result;
}

// Goes through the brushes at or behind the point's depth whose widened rectangle contains the
// point, and keeps the best one. With touchableOnly a ray along the view also discards tiles that
// are covered.
NavBrushComponent* NavBrushGraph::FindTopBrushBelowPanPoint(Vector3 point, bool touchableOnly, float extra) {
    if (_sortedBrushes.empty()) {
        D::Error("No brushes");
        return nullptr;
    }
    const int layerMask = LayerMask::GetMask({"Touchable"});
    NavPanSpace pan = panSpaceProvider ? panSpaceProvider() : NavPanSpace{};
    const float camZ = pan.WorldToPan(pan.viewPosition).z;
    // Starts at the viewer's depth above the pan point, so hit distances and the brush distances
    // below are measured from the same origin.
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
        // A rectangle from x 1 with width 2 and extra 0.2 accepts 0.8 up to but not including 3.2.
        if (!(x0 <= p.x && p.x < x0 + r.width + 2 * extra && y0 <= p.y && p.y < y0 + r.height + 2 * extra)) continue;
        if (!b->gameObject()->activeInHierarchy()) continue;
        if (touchableOnly) {
            if (!b->touchable) continue;
            if (!b->touchableWhenFacingAway && glm::dot(b->worldNormal(), ray.direction) > 0.0f) continue;
            if (!hitsCast) {
                // Sized to the hit limit for the cast, then cut to the number of hits returned.
                // The cast waits until a brush has passed the cheaper tests.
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
                    // A proxy does not hide the tile; it names a brush that is weighed against the
                    // best one at the end. When several accept the ray, the one looked at last
                    // counts.
                    if (proxy->CanAcceptRay(ray.direction)) proxyBrush = proxy->pickedNavBrush();
                    continue;
                }
                // A hit has to be more than 1 in front of the tile's centre to hide it: for a tile
                // at 12, a hit at 10.5 does and one at 11.3 does not, so the tile's own surface
                // does not cover it.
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
        // Distances within 0.1 of the best count as a tie, and the nearer depth wins. Against a
        // best of 0.5, a brush at 0.45 is judged by depth, while one at 0.3 wins outright.
        const bool better = !best || (o < 0.1f && bp.z < best->panSpacePos().z) || (o > 0.1f && d < bestDist);
        // Tiles the player can reach take precedence: a reachable one replaces an unreachable best
        // even when it is farther from the point, and once the best is reachable only a better
        // reachable tile replaces it.
        bool take;
        if (!best) take = true;
        else if (best->isAccessibleByPlayer()) take = better && b->isAccessibleByPlayer();
        else take = better || b->isAccessibleByPlayer();
        if (take) {
            best = b;
            bestDist = d;
        }
    }
    // The proxy's brush wins even when it is up to 0.3 farther than the best. Without a best the
    // limit is still 10000, so a proxy can be the result on its own.
    if (proxyBrush && proxyBrush->touchable && proxyBrush->gameObject()->activeInHierarchy()) {
        Vector3 pp = proxyBrush->panSpacePos();
        if (glm::length(Vector2(pp.x, pp.y) - p) < bestDist + 0.3f) return proxyBrush;
    }
    return best;
}

// Asks whether the two boundaries would join now, apart from pairing rules such as chunks,
// rectangles and blocking planes, which CanConnect does not test.
bool NavBrushGraph::DebugLink(NavBoundaryComponent* boundaryA, NavBoundaryComponent* boundaryB) {
    if (!boundaryA || !boundaryB) return false;
    if (NavBrushLink* l = boundaryA->GetLinkTo(boundaryB); l && !l->enabled) return false;
    // CanConnect is not symmetric, so the nearer boundary is passed as top; on equal depth that is
    // A.
    bool aNearer = boundaryA->panSpacePos.z <= boundaryB->panSpacePos.z;
    return aNearer ? CanConnect(boundaryA, boundaryB) : CanConnect(boundaryB, boundaryA);
}
