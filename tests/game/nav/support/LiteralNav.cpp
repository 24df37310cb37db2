/*
 * Links brush boundaries by testing pairs of brushes one by one, then runs route and flood
 * searches over those links with plain list scans. Each UpdateLinks drops the dynamic links,
 * re-sorts the brushes by depth and makes new links; the first call handles static brushes, later
 * calls the pairs with a dynamic brush. Blocker volumes are applied last, so they also mark the
 * links just made. The search keeps its own nodes, pointing at the graph's links, so
 * UpdateConnectivity has to run after every change of links and before a search.
 */
#include "LiteralNav.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/nav/NavBlockerPlane.h"
#include "game/nav/NavBlockerVolume.h"
#include "game/nav/NavBoundaryComponent.h"
#include "game/nav/NavBrushComponent.h"
#include "game/nav/NavBrushLink.h"

using namespace eng;

namespace navtest {

namespace {
void Remove(NavLinkList& list, NavBrushLink* link) { NavLinkEditor::EraseFirst(list, link); }
bool Active(NavBrushComponent* b) { return b->gameObject()->activeInHierarchy(); }
// Tests for a gap on each side and negates the result, so rects that only share an edge count as
// intersecting: xMax 2 against xMin 2 passes.
bool RectIntersects(const Rect& a, const Rect& b) {
    return !(a.yMin() > b.yMax() || a.xMax() < b.xMin() || a.xMin() > b.xMax() || a.yMax() < b.yMin());
}
} // namespace

// The pool owns the links while the boundaries hold raw pointers to them, so every boundary still
// alive has to drop its pointers before the pool goes.
LiteralNavGraph::~LiteralNavGraph() {
    for (auto& l : _pool)
        for (auto& end : l->boundaries)
            if (NavBoundaryComponent* b = end.get()) Remove(b->links, l.get());
}

// Appends to the pool and the entry lists without emptying them, so it is meant to run once per
// graph.
void LiteralNavGraph::Init(const std::vector<NavBrushComponent*>& brushes, const std::vector<NavBlockerPlane*>& planes,
                           const std::vector<NavBlockerVolume*>& volumes) {
    _all = brushes;
    for (NavBrushComponent* b : _all) b->Init(_pan);
    _planes = planes;
    _volumes = volumes;
    // Each volume gets its own bit, so volume 0 has mask 1 and volume 3 has mask 8. From the 33rd
    // on the mask is 0, which ApplyVolume takes as nothing to do.
    for (std::size_t i = 0; i < _volumes.size(); ++i) _volumes[i]->SetBlockingMask(i < 32 ? int(1u << i) : 0);
    // Fixed capacity of eight links per brush: 3 brushes give 24 slots, and MakeLink makes no more
    // once they are used up.
    for (std::size_t i = 0; i < 8 * _all.size(); ++i) _pool.push_back(std::make_unique<NavBrushLink>());
    for (std::size_t i = 0; i < _all.size(); ++i) {
        auto e = std::make_unique<Entry>();
        e->brush = _all[i];
        e->index = static_cast<int>(i);
        // Both sorted lists point at the same entries, so a visited mark or depth set through one
        // is seen through the other.
        _sorted.push_back(e.get());
        if (!_all[i]->isStatic) _sortedDynamic.push_back(e.get());
        _entries.push_back(std::move(e));
    }
    _generatedStatic = false;
    SortBrushes();
}

void LiteralNavGraph::SortBrushes() {
    for (Entry* e : _sorted) {
        e->brush->CalculateNavState(_pan);
        e->visited = false;
        e->depth = e->brush->panSpacePos().z;
    }
    // Equal depths in graph order (the fast graph's choice of the free order).
    auto less = [](const Entry* a, const Entry* b) {
        // NaN compares false with everything and would break the ordering std::stable_sort relies
        // on, so it is sorted as the greatest depth.
        auto key = [](float d) { return std::isnan(d) ? std::numeric_limits<float>::infinity() : d; };
        return key(a->depth) < key(b->depth);
    };
    // The index decides between equal depths. Stability alone would keep whatever order the
    // previous call left behind.
    std::stable_sort(_sorted.begin(), _sorted.end(), [&](const Entry* a, const Entry* b) {
        return less(a, b) || (!less(b, a) && a->index < b->index);
    });
    std::stable_sort(_sortedDynamic.begin(), _sortedDynamic.end(), [&](const Entry* a, const Entry* b) {
        return less(a, b) || (!less(b, a) && a->index < b->index);
    });
}

// The pool holds static links first, then dynamic ones, then free slots; only the middle range is
// emptied here. A boundary that is gone reads as null and is skipped.
void LiteralNavGraph::ClearLinks() {
    for (int i = staticLinkCount; i < staticLinkCount + dynamicLinkCount; ++i) {
        NavBrushLink* l = _pool[static_cast<std::size_t>(i)].get();
        if (NavBoundaryComponent* b = l->boundaries[0].get()) Remove(b->links, l);
        if (NavBoundaryComponent* b = l->boundaries[1].get()) Remove(b->links, l);
        l->enabled = false;
        // MakeLink does not set the mask, so a reused slot would otherwise carry over old blocking
        // bits.
        l->blockingMask = 0;
        l->flags = NavAccessFlags::None;
    }
    dynamicLinkCount = 0;
}

void LiteralNavGraph::UpdateLinks() {
    staticTestCount = dynamicTestCount = 0;
    ClearLinks();
    SortBrushes();
    int n = static_cast<int>(_sortedDynamic.size());
    // Nearby static pairs are tested on the first call only. A static brush that is inactive then
    // gets no such links to other static brushes later.
    if (!_generatedStatic) {
        for (int i = 0; i < static_cast<int>(_sorted.size()); ++i) {
            if (_sorted[static_cast<std::size_t>(i)]->brush->isStatic) GenerateBrushLinks(i, n, true);
            else _sorted[static_cast<std::size_t>(i)]->visited = true;
        }
    } else {
        // k skips the dynamic brushes already passed, so a static brush meets only those sorted
        // after it. With S0 D1 S2 D3 the tests are S0-D1, S0-D3, D1-S2, D1-D3 and S2-D3: each pair
        // once, and S0-S2 left to the static pass.
        int k = 0;
        for (int i = 0; i < static_cast<int>(_sorted.size()); ++i) {
            while (k < n && _sortedDynamic[static_cast<std::size_t>(k)]->visited) ++k;
            GenerateBrushLinks(i, k, false);
        }
    }
    _generatedStatic = true;
    for (NavBlockerVolume* v : _volumes) ApplyVolume(v);
}

void LiteralNavGraph::GenerateBrushLinks(int i, int k, bool doStaticLinks) {
    Entry* e = _sorted[static_cast<std::size_t>(i)];
    // Set before the active check, so that an inactive dynamic brush is also skipped when
    // UpdateLinks advances k.
    e->visited = true;
    NavBrushComponent* top = e->brush;
    if (!Active(top)) return;
    if (!doStaticLinks) {
        if (top->isStatic) {
            for (std::size_t j = static_cast<std::size_t>(k); j < _sortedDynamic.size(); ++j) {
                ++staticTestCount;
                GenerateConnection(top, _sortedDynamic[j]->brush);
            }
        } else {
            for (std::size_t j = static_cast<std::size_t>(i) + 1; j < _sorted.size(); ++j) {
                ++dynamicTestCount;
                GenerateConnection(top, _sorted[j]->brush);
            }
        }
    } else {
        for (std::size_t j = static_cast<std::size_t>(i) + 1; j < _sorted.size(); ++j)
            if (_sorted[j]->brush->isStatic) {
                ++staticTestCount;
                GenerateConnection(top, _sorted[j]->brush);
            }
    }
    // Permanent connections skip all tests of distance, chunk and blocker planes. A static brush
    // may be joined to a dynamic one here even in the static pass, which is how dynamic links can
    // exist before the last static one is made.
    for (auto& ref : top->boundaries()) {
        NavBoundaryComponent* a = ref.get();
        NavBoundaryComponent* b = a->permanentConnection.get();
        if (!b) continue;
        // Static links survive ClearLinks, so making this one again on later calls would duplicate
        // it.
        if (top->isStatic && b->parentBrush()->isStatic && !doStaticLinks) continue;
        MakeLink(a, b);
    }
}

// Makes at most one link per call, for the first boundary pair that passes. Brushes of different
// chunks can link only when both are dynamic.
void LiteralNavGraph::GenerateConnection(NavBrushComponent* top, NavBrushComponent* other) {
    if (!Active(other) || other == top) return;
    if (top->chunkIndex != other->chunkIndex && (top->isStatic || other->isStatic)) return;
    if (!RectIntersects(top->panSpaceBoundingRect(), other->panSpaceBoundingRect())) return;
    for (NavBlockerPlane* p : _planes)
        if (p->DoesBlockConnection(top, other)) return;
    for (auto& tr : top->boundaries()) {
        NavBoundaryComponent* t = tr.get();
        if (t->permanentConnection) continue;
        for (auto& orf : other->boundaries()) {
            NavBoundaryComponent* o = orf.get();
            if (CanConnect(t, o)) {
                UpdateCurrentLinks(t, o);
                MakeLink(t, o);
                return;
            }
        }
    }
}

bool LiteralNavGraph::CanConnect(NavBoundaryComponent* t, NavBoundaryComponent* o) {
    if (o->permanentConnection) return false;
    if (t->zone != o->zone) return false;
    // Only x and y count towards the distance, with a limit of about 0.316: offsets (0.3, 0) give
    // 0.09 and pass, (0.3, 0.2) give 0.13 and fail.
    float dx = t->panSpacePos.x - o->panSpacePos.x, dy = t->panSpacePos.y - o->panSpacePos.y;
    if (dx * dx + dy * dy > 0.1f) return false;
    if (t->panSpacePos.z < o->panSpacePos.z - 0.5f && t->hasFrontFace) return false;
    NavBrushComponent* tb = t->parentBrush();
    NavBrushComponent* ob = o->parentBrush();
    // For unit vectors the limit is the cosine of 110 degrees, so brushes whose up axes are
    // further apart than that do not connect.
    if (glm::dot(tb->transform()->up(), ob->transform()->up()) < -0.34202012f) return false;
    float b = glm::dot(t->flattenedPanSpaceDir, o->flattenedPanSpaceDir);
    // Directions within 10 degrees of each other are refused. Those at least 160 degrees apart
    // count as facing and skip the side test below.
    if (b > 0.9848077f) return false;
    if (b > -0.9396926f) {
        // d is t's offset from its brush minus o's offset from its own. It must lie on opposite
        // sides of the two normals, zero counting as positive. Offsets (0.5, 0, 0) and (0, 0.5, 0)
        // give d = (0.5, -0.5, 0); normals (0, 1, 0) and (1, 0, 0) give signs -1 and +1 and pass,
        // while (-1, 0, 0) as the second gives -1 twice and fails.
        Vector3 d = (t->transform()->position() - o->transform()->position()) +
                    (ob->transform()->position() - tb->transform()->position());
        Vector3 nT = tb->transform()->TransformDirection(tb->normal);
        Vector3 nO = ob->transform()->TransformDirection(ob->normal);
        float sT = glm::dot(d, nT) >= 0 ? 1.0f : -1.0f;
        float sO = glm::dot(d, nO) >= 0 ? 1.0f : -1.0f;
        if (sT == sO) return false;
    }
    // A partner t already has hides o when it is more than 0.5 nearer in depth and its normal does
    // not point clearly along the view. Others are tried in depth order, so nearer ones get to
    // claim t first.
    for (NavBrushLink* link : t->links) {
        NavBoundaryComponent* x = link->GetOtherBoundary(t);
        if (x->panSpacePos.z < o->panSpacePos.z - 0.5f &&
            glm::dot(x->parentBrush()->transform()->TransformDirection(x->parentBrush()->normal), _pan.viewForward) < 0.1f)
            return false;
    }
    return true;
}

// Lets stairs take over a boundary: if t sits on the negative side of the stairs' up axis and the
// normal is not turned against the view, o loses its dynamic links to brushes other than stairs.
void LiteralNavGraph::UpdateCurrentLinks(NavBoundaryComponent* t, NavBoundaryComponent* o) {
    NavBrushComponent* tb = t->parentBrush();
    if (tb->type != NavBrushComponent::Type::Stairs) return;
    if (glm::dot(t->transform()->localPosition(), tb->transform()->up()) >= 0) return;
    if (glm::dot(tb->transform()->TransformDirection(tb->normal), _pan.viewForward) <= -0.3f) return;
    // Iterates over a copy, since RemoveLink erases from o->links.
    std::vector<NavBrushLink*> links(o->links.begin(), o->links.end());
    for (NavBrushLink* l : links) {
        if (l->isStatic) continue;
        NavBoundaryComponent* x = l->GetOtherBoundary(o);
        if (x->parentBrush()->type != NavBrushComponent::Type::Stairs) RemoveLink(l);
    }
}

// Returns null and links nothing when the pool is full.
NavBrushLink* LiteralNavGraph::MakeLink(NavBoundaryComponent* a, NavBoundaryComponent* b) {
    if (staticLinkCount + dynamicLinkCount >= static_cast<int>(_pool.size())) return nullptr;
    bool isStatic = a->parentBrush()->isStatic && b->parentBrush()->isStatic;
    NavBrushLink* l;
    // With 2 static and 3 dynamic links, slots 2 and 5 swap: the new static link takes slot 2 and
    // the dynamic range becomes 3 to 5. Only the owning pointers move, so the link pointers held
    // by boundaries stay valid.
    if (isStatic) {
        // The slot may hold a dynamic link: that one moves to the first free slot.
        if (dynamicLinkCount > 0)
            std::swap(_pool[static_cast<std::size_t>(staticLinkCount)],
                      _pool[static_cast<std::size_t>(staticLinkCount + dynamicLinkCount)]);
        l = _pool[static_cast<std::size_t>(staticLinkCount++)].get();
    } else {
        l = _pool[static_cast<std::size_t>(staticLinkCount + dynamicLinkCount++)].get();
    }
    l->isStatic = isStatic;
    l->enabled = true;
    l->boundaries[0] = a;
    l->boundaries[1] = b;
    l->flags = NavAccessFlags::None;
    NavLinkEditor::Append(a->links, l);
    NavLinkEditor::Append(b->links, l);
    l->flags = GetLinkAccess(a, b);
    return l;
}

// Detaches the link but leaves its slot counted, so the slot is not reused before the next
// ClearLinks.
void LiteralNavGraph::RemoveLink(NavBrushLink* link) {
    link->enabled = false;
    Remove(link->boundaries[0]->links, link);
    Remove(link->boundaries[1]->links, link);
}

// The order of the tests sets the priority: up axes more than 50 degrees apart come first, then a
// hole on either side, then stairs or a ladder. Every result includes bit 16, the one ApplyVolume
// clears.
NavAccessFlags LiteralNavGraph::GetLinkAccess(NavBoundaryComponent* a, NavBoundaryComponent* b) {
    NavBrushComponent* ab = a->parentBrush();
    NavBrushComponent* bb = b->parentBrush();
    using T = NavBrushComponent::Type;
    if (glm::dot(ab->transform()->up(), bb->transform()->up()) < 0.64278764f) return NavAccessFlags(26);
    if (ab->type == T::Hole) return NavAccessFlags(20);
    if (bb->type == T::Stairs) return NavAccessFlags(17);
    if (bb->type == T::Hole) return NavAccessFlags(20);
    if (ab->type == T::Stairs || ab->type == T::Ladder) return NavAccessFlags(17);
    if (bb->type == T::Ladder) return NavAccessFlags(17);
    return NavAccessFlags(63);
}

// Lifts the volume's bit from the brushes it held last time, then sets it on those inside now. A
// disabled volume still does the first half, which releases static links it had blocked.
void LiteralNavGraph::ApplyVolume(NavBlockerVolume* v) {
    const int bit = v->blockingMask();
    if (bit == 0) return;
    for (auto& ref : v->prevCollidingBrushes)
        for (auto& br : ref->boundaries())
            for (NavBrushLink* l : br->links) {
                // A link opens again only when no volume holds it: mask 3 without bit 1 leaves 2
                // and stays blocked, and removing bit 2 as well gives 0.
                l->blockingMask &= ~bit;
                if (l->blockingMask == 0) l->flags = l->flags | NavAccessFlags::NotBlocked;
            }
    v->prevCollidingBrushes.clear();
    if (v->isEnabled) {
        Matrix4x4 toLocal = v->transform()->worldToLocalMatrix();
        for (NavBrushComponent* b : _all) {
            // Only the brush's position is tested, not its extent, and a point exactly on the box
            // face is inside.
            Vector3 p = math::MultiplyPoint3x4(toLocal, b->transform()->position());
            if (std::fabs(p.x) <= v->size.x / 2 && std::fabs(p.y) <= v->size.y / 2 && std::fabs(p.z) <= v->size.z / 2)
                v->prevCollidingBrushes.emplace_back(b);
        }
    }
    for (auto& ref : v->prevCollidingBrushes)
        for (auto& br : ref->boundaries())
            for (NavBrushLink* l : br->links) {
                l->blockingMask |= bit;
                l->flags = NavAccessFlags(static_cast<int>(l->flags) & ~16);
            }
}

// ---- search ----------------------------------------------------------------

LiteralNavSearch::LiteralNavSearch(const std::vector<NavBrushComponent*>& brushes) {
    for (NavBrushComponent* b : brushes) {
        auto n = std::make_unique<Node>();
        n->brush = b;
        const Rect& r = b->panSpaceBoundingRect();
        n->pos = Vector3(r.xMin() + r.width / 2, r.yMin() + r.height / 2, 0.0f);
        _map[b] = n.get();
        _nodes.push_back(std::move(n));
    }
}

void LiteralNavSearch::UpdateConnectivity() {
    for (auto& n : _nodes) {
        n->neighbours.clear();
        for (auto& ref : n->brush->boundaries())
            for (NavBrushLink* l : ref->links) {
                NavBoundaryComponent* other = l->GetOtherBoundary(ref.get());
                auto it = other ? _map.find(other->parentBrush()) : _map.end();
                // A neighbour outside the given brushes is stored as null, and both searches skip
                // it.
                n->neighbours.push_back({it == _map.end() ? nullptr : it->second, l});
            }
    }
}

void LiteralNavSearch::Calc(Node* node, Node* parent, Node* target) {
    float g = parent->g + glm::length(node->pos - parent->pos);
    float h = glm::length(target->pos - node->pos);
    float f = g + h;
    // A node without a parent takes the new costs whatever it held before, which is why Reset
    // clears only parents. The caller must therefore set the parent after this call.
    if (!node->parent || f < node->f) {
        node->g = g;
        node->h = h;
        node->f = f;
    }
}

void LiteralNavSearch::Reset() {
    for (auto& n : _nodes) n->parent = nullptr;
}

// A* search. The route comes back from end to start; without one, found is not set but visited
// still lists the brushes expanded. A start or end unknown to this search makes at() throw.
LiteralSearchResult LiteralNavSearch::Route(NavBrushComponent* start, NavBrushComponent* end, NavAccessFlags mask) {
    LiteralSearchResult out;
    Reset();
    std::vector<Node*> open, closed;
    Node* s = _map.at(start);
    Node* e = _map.at(end);
    s->g = 0;
    Calc(s, s, e);
    open.push_back(s);
    while (true) {
        if (open.empty()) return out;
        Node* cur = open[0];
        // The strict comparison lets the node opened first win a tie, which keeps the visited
        // order repeatable.
        for (Node* n : open)
            if (n->f < cur->f) cur = n;
        out.visited.push_back(cur->brush);
        if (cur == e) break;
        open.erase(std::find(open.begin(), open.end(), cur));
        closed.push_back(cur);
        for (auto& [n, link] : cur->neighbours) {
            if (!n || std::find(closed.begin(), closed.end(), n) != closed.end()) continue;
            // The link must have every bit of the mask: mask 17 passes flags 63, but fails 20
            // because bit 1 is missing.
            if ((static_cast<int>(mask) & ~static_cast<int>(link->flags)) != 0) continue;
            // A brush with permanent connections can start or end a route but is not passed
            // through.
            if (cur->brush->hasPermanentConnections() && cur != s && cur != e) continue;
            if (!n->parent) {
                Calc(n, cur, e);
                n->parent = cur;
                open.push_back(n);
            } else if (std::find(open.begin(), open.end(), n) != open.end()) {
                // Calc writes only a lower cost, so the parent changes only when the way through
                // cur is shorter.
                float before = n->f;
                Calc(n, cur, e);
                if (n->f < before) n->parent = cur;
            }
        }
    }
    out.found = true;
    for (Node* n = e;; n = n->parent) {
        out.route.push_back(n->brush);
        if (n == s) break;
    }
    return out;
}

// Breadth-first, with the start always first in the result. Link flags and permanent connections
// limit it as they do in Route.
std::vector<NavBrushComponent*> LiteralNavSearch::FloodFill(NavBrushComponent* start, NavAccessFlags mask) {
    std::vector<NavBrushComponent*> visited;
    Reset();
    std::vector<Node*> open, closed;
    Node* s = _map.at(start);
    open.push_back(s);
    while (!open.empty()) {
        Node* cur = open.front();
        open.erase(open.begin());
        closed.push_back(cur);
        visited.push_back(cur->brush);
        for (auto& [n, link] : cur->neighbours) {
            if (!n || std::find(closed.begin(), closed.end(), n) != closed.end()) continue;
            if ((static_cast<int>(mask) & ~static_cast<int>(link->flags)) != 0) continue;
            if (cur->brush->hasPermanentConnections() && cur != s) continue;
            // Here a parent only marks a node as already queued, so each brush is listed once.
            if (n->parent) continue;
            n->parent = cur;
            open.push_back(n);
        }
    }
    return visited;
}

} // namespace navtest
