#pragma once
// The base of every character that moves over the brush graph (the heroine,
// the crows, the totem): one shared locomotion state machine.
//
// A walker is described by two brushes: the one it last stood on
// (lastValidBrush, where the current step starts) and the one it steps to
// (targetBrush), with interpT running from 0 to 1 over the step; while it
// stands both are the same brush. Every late frame the concrete walker asks
// SelectLocoState which state the pair calls for and UpdateStates runs that
// state's handler, which plays the state's clip, places and turns the
// character between the two brushes and, when the step is done, calls
// IncrementNodes so that the concrete walker chooses the next pair. The base
// does nothing when it awakes, starts or updates.
//
// Placement: the position runs from the source brush to the join point and
// on to the target, the join of brushes that meet only on screen is taken
// between their two boundaries, a brush may move the walker along the view
// to the depth of a reference object, and a view projection slides the
// result along the (orthographic) view onto the higher of the two brushes'
// planes, which changes only what draws in front of the walker.
#include <set>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"
#include "game/nav/INavWalker.h"
#include "game/nav/NavAccessFlags.h"

namespace eng {
template <class T> class TypeBuilder;
class Animation;
class Transform;
}

class DropShadow;
class NavBoundaryComponent;
class NavBrushComponent;
class NavManager;

class BaseLocomotion : public eng::Behaviour, public INavWalker {
public:
    static void Reflect(eng::TypeBuilder<BaseLocomotion>& t);

    // Level scripts use the value names; the values are fixed.
    enum class LocomotionState : int {
        LocoEmpty = 0,
        LocoIdle = 1,
        LocoIdleLadder = 2,
        LocoWalk = 3,
        LocoStartLadder = 4,
        LocoLadder = 5,
        LocoEndLadder = 6,
        LocoStartLadderDown = 7,
        LocoLadderDown = 8,
        LocoEndLadderDown = 9,
        LocoStartStairsUp = 10,
        LocoStairsUp = 11,
        LocoEndStairsUp = 12,
        LocoStartStairsDown = 13,
        LocoStairsDown = 14,
        LocoEndStairsDown = 15,
        LocoWalkUpCorner = 16,
        LocoWalkDownCorner = 17,
        LocoStairsIdle = 18,
        LocoBlocked = 19,
        LocoCustomAnim = 20,
    };

    // Direction of the last ladder or stair movement.
    enum class UpDownState : int { Down = 0, Up = 1 };

    struct CustomAnimRequest {
        static void Reflect(eng::TypeBuilder<CustomAnimRequest>& t);
        bool isPending = false;
        std::string animName;
        // The walker is not held on its brush while the clip plays.
        bool ignoreNav = false;
        bool blend = false;
        bool detachHat = false;
        eng::Ref<eng::Transform> dropShadowPosition;
        float startNormalizeTime = 0.0f;
    };

    // ---- fields ----
    float interpT = 0.0f;
    // Walk speed in steps (brush to brush) per second.
    float characterVel = 5.0f;
    eng::Vector3 currentDir{0.0f};
    // Walk speed at which the walk clip plays at speed 1.
    float _walkAnimAuthoredSpeed = 3.0f;
    float characterRotVel = 20.0f;
    eng::Ref<DropShadow> _shadow;
    UpDownState prevUpDownDir = UpDownState::Down;
    LocomotionState prevState = LocomotionState::LocoEmpty;
    eng::Ref<eng::Animation> animSystem;
    float ladderSpeed = 1.0f;
    float stairSpeed = 1.0f;
    bool lookAtObject = true;
    eng::Ref<eng::Transform> lookAtObjectTarget;
    bool alwaysUseDefaultConnectionTolerance = false;
    // Appended to the walk, idle and stair clip names.
    std::string animSuffix;
    CustomAnimRequest _customAnimRequest;
    // A right-angle join of two flat brushes is walked round with the corner
    // states; otherwise the walker goes idle there.
    bool _walkRoundCorners = false;
    NavAccessFlags navAccess = NavAccessFlags::Player | NavAccessFlags::NotBlocked;
    float _magicPosCameraOffset = 0.1f;

    LocomotionState locoState() const { return _locoState; }
    void SetLocoState(LocomotionState state) { _locoState = state; }
    DropShadow* shadow() const { return _shadow.get(); }

    // The brush the walker counts as standing on: the last valid brush before
    // half way, the target from then on.
    NavBrushComponent* currentBrush() const;
    eng::Vector3 characterUp() const;
    bool IsOnStairs() const;
    bool IsOnLadder() const;
    bool IsWalkingAroundCorner() const;

    // ---- virtual operations, in slot order ----
    virtual NavBrushComponent* lastValidBrush() const;
    virtual NavBoundaryComponent* exitBoundary() const;
    virtual NavBoundaryComponent* entryBoundary() const;
    virtual NavBrushComponent* targetBrush() const;
    void InitNav() override {}
    // Stand on a brush facing a direction (as if entered through the boundary behind).
    virtual void SetLocomotionNodes(NavBrushComponent* brush, eng::Vector3 direction);
    // Start a step between two joined brushes. Throws ("Not allowed to set
    // from and to brushes to same object.", "Brushes not connected.") and
    // leaves the pair as it was.
    virtual void SetLocomotionNodes(NavBrushComponent* from, NavBrushComponent* to);
    virtual void IncrementNodes() {}
    virtual eng::Vector3 getShadowUp() { return characterUp(); }
    virtual float GetInterpT() { return interpT; }
    virtual NavBrushComponent* getTargetBrush() { return nullptr; }
    virtual void Stop() {}
    virtual void FaceDirection(eng::Vector3 direction);
    virtual eng::Vector3 getShadowRootPosition();
    virtual float getShadowIntensity();
    virtual void UpdateStates();
    virtual bool IsBlocked() { return false; }
    virtual void StartBlockedState() {}
    virtual void EndBlockedState() {}
    virtual void UpdateBlockedState();
    virtual void UpdateCustomAnimState();
    virtual void UpdateIdleState() {}
    virtual void UpdateStairsIdle();
    virtual void UpdateIdleLadderState();
    virtual void UpdateWalkState();

    // INavWalker.
    NavBrushComponent* GetLastValidBrush() const override { return lastValidBrush(); }

    // ---- interface ----
    // Stand on a brush, taken to have been entered through that boundary of it.
    void SetLocomotionNodes(NavBrushComponent* brush, NavBoundaryComponent* brushEntryBoundary);
    LocomotionState SelectLocoState(NavBrushComponent* fromBrush, NavBrushComponent* toBrush);
    static LocomotionState getCorrectIdleState(const NavBrushComponent* brush);
    // Whether the pair is still joined in pan space; computed at most once a frame.
    bool AreTravelBrushesConnected();
    void UpdateAreTravelBrushesConnected();
    // True when an ancestor of the brush's object carries a piece that locks
    // while the heroine stands on it.
    static bool IsBrushPartOfLockableDraggable(const NavBrushComponent* brush);
    void RequestCustomAnim(const std::string& animName, bool ignoreNav, bool blend, bool detachHat,
                           eng::Transform* dropShadowPosition, float startNormalizeTime);
    void HideCharacter();
    void ShowCharacter();
    void UpdateShadow();
    // Adds NotBlocked to the access mask.
    void InitBase();
    // Action target.
    void ClearLookAtTarget();

    // ---- placement between brushes ----
    eng::Vector3 GetBetweenBrushPosition(float interpParam);
    eng::Quaternion GetBetweenBrushOrientation(float interpParam);
    eng::Vector3 CalculateMagicPlayerProjection(eng::Vector3 currentPos, eng::Vector3 fromPos, eng::Vector3 targetPos,
                                                eng::Vector3 worldUp) const;
    eng::Vector3 CalculateFromDepthReference(eng::Vector3 currentPos, eng::Vector3 refPos) const;
    bool IsDepthReferenceValid(const NavBrushComponent* brush) const;
    eng::Quaternion GetRotationOnBrushTowardsBoundary(const NavBrushComponent* brush,
                                                      const NavBoundaryComponent* towardsBoundary) const;
    eng::Quaternion GetRotationOnBrushFromBoundary(const NavBrushComponent* brush,
                                                   const NavBoundaryComponent* fromBoundary) const;
    static eng::Vector3 ProjectDirectionIntoBrushPlane(eng::Vector3 dir, const NavBrushComponent* brush);
    eng::Vector3 GetFaceBrushDirection(const NavBrushComponent* brushToFace, const NavBrushComponent* ownBrush) const;
    eng::Quaternion GetFaceBrushRotation(const NavBrushComponent* brushToFace, const NavBrushComponent* ownBrush) const;

    // Where the walker stands while stepping on or off stairs.
    eng::Vector3 GetStairPosition();
    // A join that broke under a stair step: back before half the clip, through from then on.
    void CheckAndUpdateStairDisconnection();

    // The scene's navigation service, or none.
    static NavManager* SceneNavManager();
    // The main camera's forward axis (+z without a camera).
    static eng::Vector3 CameraForward();

protected:
    // Normalised linear interpolation of rotations along the shorter way round;
    // from a zero rotation it lands on b.
    static eng::Quaternion Nlerp(eng::Quaternion a, eng::Quaternion b, float t);
    // Plays a clip on the walker's clip player (nothing without one).
    void PlayClip(std::string_view name);
    // Whether the clip player still plays anything (false without one).
    bool ClipPlaying() const;
    // A point moved by the brush's depth reference when that applies.
    eng::Vector3 PointWithDepth(eng::Vector3 p, const NavBrushComponent* brush) const;
    // The brush's position moved by its depth reference when that applies.
    eng::Vector3 BrushPositionWithDepth(const NavBrushComponent* brush) const;
    // Whether this walker is the heroine's.
    bool IsHeroineWalker() const;
    // The stair, ladder and corner phases, timed by their clips.
    void UpdateClimbState();
    // Starts a phase's clip on its layer or stopping all, from normalised time
    // 0 when asked, at a speed, applying the pose at once when sampled. A clip
    // the player lacks is logged once and the phase is timed by the walk pace.
    void StartPhaseClip(const std::string& name, bool stopAll, bool sampled, float speed, bool rewind);
    // The phase clip's normalised time, and whether the phase has ended.
    float PhaseTime();
    bool PhaseEnded() const;
    // Turns currentDir toward v at characterRotVel, aside first when facing away.
    void EaseLadderDirection(eng::Vector3 v, bool up);
    eng::Vector3 LadderDownExitPosition();

    LocomotionState _locoState = LocomotionState::LocoEmpty;
    eng::Ref<NavBrushComponent> _lastValidBrush;
    eng::Ref<NavBoundaryComponent> _exitBoundary;
    eng::Ref<NavBoundaryComponent> _entryBoundary;
    eng::Ref<NavBrushComponent> _targetBrush;
    int _lastTravelBrushConnectionCheckFrameIdx = 0;
    bool _areTravelBrushesConnected = false;
    std::string _phaseClip;
    bool _phaseClipMissing = false;
    // Normalised time of a phase whose clip is missing, at the walk pace.
    float _phaseTime = 0.0f;
    std::set<std::string> _missingClipsLogged;
};
