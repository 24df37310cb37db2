/*
 * Keeps a tile's boundaries and its pan-space state, and answers questions about its links by
 * walking the boundary lists. Init gathers the boundaries, hands them their zones and computes the
 * pan state; after that CalculateNavState redoes the work when the transform has changed. The
 * rectangle calculation also writes into the boundaries, so the boundaries' pan data is as recent
 * as the brush's own. The graph copies these results into its records, which is why edits and
 * destruction are reported to NavEpoch.
 */
#include "game/nav/NavBrushComponent.h"

#include "engine/reflect/Enum.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "game/core/D.h"
#include "game/nav/NavBoundaryComponent.h"
#include "game/nav/NavEpoch.h"
#include "game/nav/NavBrushLink.h"
#include "game/nav/NavManager.h"

using namespace eng;

const std::array<Color, 6> NavBrushComponent::colors = {
    Color(0.0f, 1.0f, 0.0f), Color(0.0f, 0.5f, 1.0f), Color(1.0f, 0.5f, 0.0f),
    Color(1.0f, 0.0f, 1.0f), Color(1.0f, 1.0f, 0.0f), Color(0.0f, 1.0f, 1.0f),
};

// Reported on destruction of the component and again when the object itself goes, since the
// graph's records hold raw brush pointers that must not be used after either.
NavBrushComponent::~NavBrushComponent() { NavEpoch::NotifyDestroyed(); }
void NavBrushComponent::OnDestroy() { NavEpoch::NotifyDestroyed(); }

bool NavBrushComponent::hasPermanentConnections() const {
    for (const auto& b : _boundaries)
        if (NavBoundaryComponent* boundary = b.get(); boundary && boundary->permanentConnection) return true;
    return false;
}

void NavBrushComponent::Init() { Init(NavManager::ScenePanSpace()); }

void NavBrushComponent::Init(const NavPanSpace& pan) {
    _boundaries.clear();
    for (NavBoundaryComponent* b : gameObject()->GetComponentsInChildren<NavBoundaryComponent>(false)) {
        // A brush nested below this one has its boundaries listed here too, but Init gives each
        // boundary the brush on its own parent object, so being listed by a brush and belonging to
        // it are different things.
        b->Init(this);
        _boundaries.emplace_back(b);
    }
    _boundariesBuilt = true;
    NavEpoch::NotifyEdited();
    UpdateBoundaryZones();
    normal = math::Normalized(normal);
    CalculateNavState(pan);
}

void NavBrushComponent::UpdateBoundaryZones() {
    // Zone -1 on the brush means there is nothing to hand down, and the boundaries keep their
    // negative zones.
    if (zone == -1) return;
    NavEpoch::NotifyEdited();
    // With brush zone 3, boundaries at -1 and 5 end up at 3 and 5. A boundary that has taken a
    // zone is no longer negative, so a later change of the brush's zone does not reach it.
    for (auto& b : _boundaries)
        if (NavBoundaryComponent* boundary = b.get(); boundary && boundary->zone < 0) boundary->zone = zone;
}

bool NavBrushComponent::CalculateNavState() { return CalculateNavState(NavManager::ScenePanSpace()); }

bool NavBrushComponent::CalculateNavState(const NavPanSpace& pan) {
    Vector3 p;
    Quaternion q;
    return CalculateNavState(pan, transform(), p, q);
}

bool NavBrushComponent::CalculateNavState(const NavPanSpace& pan, const Transform* t, Vector3& p, Quaternion& q) {
    // Both outputs are written before the early return, so the caller gets the current position
    // and rotation even when the result is false.
    p = t->position();
    q = t->rotation();
    Vector3 d = p - _lastCalcPos;
    // The comparison is with the last computed state, not the last call, so slow drift adds up
    // until it passes the threshold. _lastRotation starts as four zeros, whose dot product with a
    // rotation is 0, so the first call always computes, even for a brush at the origin.
    if (glm::dot(d, d) < 1e-10f && glm::dot(q, _lastRotation) > 0.999999f) return false;
    _panSpaceRect = CalculatePanSpaceBoundingRect(p, pan);
    _panSpacePos = pan.WorldToPan(p);
    _lastCalcPos = p;
    _lastRotation = q;
    return true;
}

Rect NavBrushComponent::CalculatePanSpaceBoundingRect(Vector3 p, const NavPanSpace& pan) {
    Vector3 c = pan.WorldToPan(p);
    float xMin = c.x, xMax = c.x, yMin = c.y, yMax = c.y;
    bool first = true;
    for (auto& ref : _boundaries) {
        NavBoundaryComponent* b = ref.get();
        if (!b) continue;
        b->panSpacePos = pan.WorldToPan(b->transform()->position());
        Vector2 dir(b->panSpacePos.x - c.x, b->panSpacePos.y - c.y);
        float len = glm::length(dir);
        // A boundary straight in front of or behind the centre in pan space has no usable
        // direction; zero avoids a division by almost nothing and gives a dot product of 0 in the
        // join test.
        b->flattenedPanSpaceDir = len > 1e-5f ? dir / len : Vector2(0.0f);
        switch (b->frontFaceEligibility) {
        case NavBoundaryComponent::FrontFaceMode::Always: b->hasFrontFace = true; break;
        case NavBoundaryComponent::FrontFaceMode::WhenFront:
            // Smaller pan z is nearer the viewer, so the face counts as front when the boundary is
            // more than 0.1 nearer than the brush centre: 5.0 against 4.8 does, 5.0 against 4.95
            // does not.
            b->hasFrontFace = type == Type::Stairs ? false : (c.z - b->panSpacePos.z > 0.1f);
            break;
        // The flag is left as it is, so the value loaded from the scene for hasFrontFace stays in
        // force.
        case NavBoundaryComponent::FrontFaceMode::Never: break;
        }
        float x = b->panSpacePos.x, y = b->panSpacePos.y;
        // The first live boundary replaces the centre, so the centre does not stretch the
        // rectangle; it stands in when there are no boundaries.
        if (first) {
            xMin = xMax = x;
            yMin = yMax = y;
            first = false;
        } else {
            if (x < xMin) xMin = x;
            if (y < yMin) yMin = y;
            if (x > xMax) xMax = x;
            if (y > yMax) yMax = y;
        }
    }
    // A margin of 0.2 on each side: boundaries at x 2.0 and 2.6 give x 1.8 and width 1.0.
    Rect r{xMin - 0.2f, yMin - 0.2f, (xMax - xMin) + 0.4f, (yMax - yMin) + 0.4f};
    // Narrow rectangles are widened about the brush centre, not about the boundaries: with the
    // centre at 2.3 that width of 1.0 becomes 1.5 starting at 1.55. The height has no minimum.
    if (r.width < _minRectWidth) {
        r.x = c.x - _minRectWidth * 0.5f;
        r.width = _minRectWidth;
    }
    return r;
}

Vector3 NavBrushComponent::GetNavPosition() const {
    if (useNavIndicatorPositionForLocomotion)
        if (Transform* t = navIndicatorPosition.get()) return t->position();
    return transform()->position();
}

Vector3 NavBrushComponent::worldNormal() const { return transform()->TransformDirection(normal); }

Vector3 NavBrushComponent::GetNavIndicatorPosition() const {
    Transform* t = navIndicatorPosition.get();
    Vector3 p = t ? t->position() : transform()->position();
    // On stairs the indicator is lifted 0.1 along the surface normal; GetNavPosition has no such
    // offset.
    if (type == Type::Stairs) p += worldNormal() * 0.1f;
    return p;
}

NavBrushLink* NavBrushComponent::GetLinkToBrush(const NavBrushComponent* otherBrush) const {
    // The first match in boundary order, then in link order, wins when two brushes share more than
    // one link. GetConnectionBoundary walks in the same order, so it returns the near end of this
    // same link.
    for (auto& ref : _boundaries) {
        NavBoundaryComponent* b = ref.get();
        if (!b) continue;
        for (NavBrushLink* link : b->links) {
            NavBoundaryComponent* other = link->GetOtherBoundary(b);
            if (other && other->parentBrush() == otherBrush) return link;
        }
    }
    return nullptr;
}

bool NavBrushComponent::IsConnectedToBrush(const NavBrushComponent* otherBrush) const {
    return GetLinkToBrush(otherBrush) != nullptr;
}

NavBoundaryComponent* NavBrushComponent::GetConnectionBoundary(const NavBrushComponent* otherBrush) const {
    for (auto& ref : _boundaries) {
        NavBoundaryComponent* b = ref.get();
        if (!b) continue;
        for (NavBrushLink* link : b->links) {
            NavBoundaryComponent* other = link->GetOtherBoundary(b);
            if (other && other->parentBrush() == otherBrush) return b;
        }
    }
    return nullptr;
}

Component* NavBrushComponent::GetOwningDoor() const {
    Transform* parent = transform()->parent();
    if (!parent) return nullptr;
    return parent->gameObject()->GetComponentByTypeName("DoorComponent");
}

// The former type is overwritten. The graph reads the type again at each refresh, so no edit
// notice is needed, and link access then treats the tile as plain floor.
void NavBrushComponent::DisableTotemAccess() { type = Type::NoTotem; }

void NavBrushComponent::Start() {
    if (!_boundariesBuilt) {
        // The boundaries are built by the graph's initialisation, so a brush that starts first
        // asks the manager for it instead of building its own.
        if (NavManager* nav = NavManager::ForScene()) nav->Init();
        else D::Error("NavBrushComponent started in a scene without a NavManager", gameObject());
    }
    if (!navIndicatorPosition) navIndicatorPosition = transform();
}

ENG_REGISTER_ENUM(NavBrushComponent::Type, {{"Flat", NavBrushComponent::Type::Flat},
                                            {"Stairs", NavBrushComponent::Type::Stairs},
                                            {"Ladder", NavBrushComponent::Type::Ladder},
                                            {"Hole", NavBrushComponent::Type::Hole},
                                            {"NoTotem", NavBrushComponent::Type::NoTotem}});

void NavBrushComponent::Reflect(TypeBuilder<NavBrushComponent>& t) {
    // The kind of tile is the field "type": scene files name this component
    // with {"component": "NavBrushComponent", "type": ...}.
    t.Base<Behaviour>()
        .Field("zone", &NavBrushComponent::zone)
        .Field("type", &NavBrushComponent::type)
        .Field("normal", &NavBrushComponent::normal)
        .Field("depthReferenceObject", &NavBrushComponent::depthReferenceObject)
        .Field("depthRefOnlyWhenConnected", &NavBrushComponent::depthRefOnlyWhenConnected)
        .Field("useRealDepth", &NavBrushComponent::useRealDepth)
        .Field("touchable", &NavBrushComponent::touchable)
        .Field("touchableWhenFacingAway", &NavBrushComponent::touchableWhenFacingAway)
        .Field("navIndicatorPosition", &NavBrushComponent::navIndicatorPosition)
        .Field("useNavIndicatorPositionForLocomotion", &NavBrushComponent::useNavIndicatorPositionForLocomotion)
        .Field("chunkIndex", &NavBrushComponent::chunkIndex)
        .Field("isStatic", &NavBrushComponent::isStatic)
        .Field("discarded", &NavBrushComponent::discarded)
        .Field("debugMe", &NavBrushComponent::debugMe)
        .Target("DisableTotemAccess", &NavBrushComponent::DisableTotemAccess)
        .Target("SetDone", &NavBrushComponent::SetDone);
}
ENG_REGISTER_TYPE(NavBrushComponent);
