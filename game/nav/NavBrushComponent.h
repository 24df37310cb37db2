#pragma once
// A walkable tile of level geometry: a node of the navigation graph. Its
// child boundaries are where walkers may leave it; its pan-space rectangle,
// position and the boundaries' pan state are what link making, route search
// and tap picking work on.
#include <array>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"
#include "game/nav/NavPanSpace.h"

namespace eng {
template <class T> class TypeBuilder;
class GameObject;
class Transform;
class Component;
}

class NavBoundaryComponent;
class NavBrushLink;

class NavBrushComponent : public eng::Behaviour {
public:
    enum class Type { Flat = 0, Stairs = 1, Ladder = 2, Hole = 3, NoTotem = 4 };

    ~NavBrushComponent() override;
    void OnDestroy() override;

    int zone = 0;
    Type type = Type::Flat;
    eng::Vector3 normal{0.0f, 1.0f, 0.0f};
    eng::Ref<eng::GameObject> depthReferenceObject;
    bool depthRefOnlyWhenConnected = false;
    bool useRealDepth = false;
    bool touchable = true;
    bool touchableWhenFacingAway = false;
    eng::Ref<eng::Transform> navIndicatorPosition;
    bool useNavIndicatorPositionForLocomotion = false;
    int chunkIndex = 0;
    bool isStatic = false;
    bool discarded = false;
    bool debugMe = false;

    static constexpr float _minRectWidth = 1.5f;
    static const std::array<eng::Color, 6> colors;

    const std::vector<eng::Ref<NavBoundaryComponent>>& boundaries() const { return _boundaries; }
    const eng::Rect& panSpaceBoundingRect() const { return _panSpaceRect; }
    eng::Vector3 panSpacePos() const { return _panSpacePos; }
    bool isAccessibleByPlayer() const { return _isAccessibleByPlayer; }
    void SetIsAccessibleByPlayer(bool value) { _isAccessibleByPlayer = value; }
    // A brush with a permanent connection is a teleporter: a door or portal tile.
    bool hasPermanentConnections() const;
    bool boundariesBuilt() const { return _boundariesBuilt; }

    // Builds the boundaries (this object's and its active descendants'),
    // initialises them, sets their zones, normalises the normal and computes
    // the pan state. Run once, by the graph.
    void Init();
    void Init(const NavPanSpace& pan);
    // Boundaries with a negative zone take the brush's zone (unless it is -1).
    void UpdateBoundaryZones();
    // Recomputes the pan state when the brush moved or turned; true when it did.
    bool CalculateNavState();
    bool CalculateNavState(const NavPanSpace& pan);
    // The same for the brush's own transform, giving the world position and
    // rotation it read.
    bool CalculateNavState(const NavPanSpace& pan, const eng::Transform* t, eng::Vector3& p, eng::Quaternion& q);
    // The pan rectangle for the brush at world position p; also refreshes
    // each boundary's pan position, direction and front face.
    eng::Rect CalculatePanSpaceBoundingRect(eng::Vector3 p, const NavPanSpace& pan);

    eng::Vector3 GetNavPosition() const;
    eng::Vector3 GetNavIndicatorPosition() const;
    bool IsConnectedToBrush(const NavBrushComponent* otherBrush) const;
    NavBrushLink* GetLinkToBrush(const NavBrushComponent* otherBrush) const;
    NavBoundaryComponent* GetConnectionBoundary(const NavBrushComponent* otherBrush) const;
    // The door component (type "DoorComponent") on the parent object, or none.
    eng::Component* GetOwningDoor() const;
    // The walking-surface normal in world space.
    eng::Vector3 worldNormal() const;

    // Action targets.
    void DisableTotemAccess();
    void SetDone() {}

    void Start() override;

    static void Reflect(eng::TypeBuilder<NavBrushComponent>& t);

private:
    friend class NavBrushGraph;
    friend class NavAStar;

    eng::Rect _panSpaceRect{};
    eng::Vector3 _panSpacePos{0.0f};
    bool _isAccessibleByPlayer = false;
    std::vector<eng::Ref<NavBoundaryComponent>> _boundaries;
    eng::Vector3 _lastCalcPos{0.0f};
    eng::Quaternion _lastRotation{0.0f, 0.0f, 0.0f, 0.0f};
    bool _boundariesBuilt = false;
    // Index in the graph that holds the brush, -1 when none.
    int _graphIndex = -1;
};
