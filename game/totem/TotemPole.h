#pragma once
// The totem companion: a walker the player drags over the brush graph. It
// never plans a route: while dragged it steps, one brush at a time, to the
// neighbour that brings it strictly nearer the dragged point on its move
// plane, refusing brushes another walker occupies, off-screen ones, ones of
// the wrong kind and links no longer joined on screen. It carries brushes of
// its own (the heroine may stand on it), so each stop on a new brush asks the
// navigation service for a rescan. Cubes stack: a totem on top is updated
// right after the one that carries it, in the same frame. Standing, it plays
// idle clips, blinks and turns its head where an effect zone asks.
//
// Its world rotation is always its last valid brush's rotation times
// _localOrientation, turned so that its up is that brush's up; changing
// brushes keeps the world rotation.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/character/BaseLocomotion.h"

namespace eng {
template <class T> class TypeBuilder;
class AnimationState;
class ParticleSystem;
class Renderer;
class Transform;
}

class AnimationCurveDefinition;
class CharacterLocomotion;
class MoverAudio;
class NavBrushComponent;
class TotemEffectZone;

class TotemPole : public BaseLocomotion {
public:
    static void Reflect(eng::TypeBuilder<TotemPole>& t);

    // ---- fields ----
    eng::Ref<AnimationCurveDefinition> MoveCurve;
    eng::Ref<eng::ParticleSystem> moveParticles;
    eng::Ref<eng::Transform> headBone;
    eng::Ref<TotemEffectZone> effectZone;
    eng::Ref<eng::Renderer> totemRenderer;
    bool dragging = false;
    std::string movementOneShotEvent;
    bool isCube = false;
    // Shared by every totem; back to the default whenever a totem wakes in a new scene.
    static inline float TotemConnectionTolerance = 0.316f;
    std::vector<eng::Ref<BaseLocomotion>> _allAIObjects;
    eng::Vector3 _targetPanPos{0.0f};
    std::vector<eng::Ref<NavBrushComponent>> _surfaceNav;
    eng::Ref<CharacterLocomotion> _mainPlayer;
    float _headRotAmount = 0.0f;
    bool _headRotComplete = true;
    eng::Quaternion _localOrientation{1.0f, 0.0f, 0.0f, 0.0f};
    bool _updatedThisFrame = false;
    std::vector<std::string> _availableAnimations;
    eng::Ref<MoverAudio> _moverAudio;
    std::vector<eng::Ref<eng::Transform>> eyes;
    float _animTime = 0.0f;
    bool lastFrameSpecial = false;
    eng::Ref<BaseLocomotion> _blocker;

    // Every totem of the current scene (destroyed ones are dropped first).
    static const std::vector<eng::Ref<TotemPole>>& allTotems() { return s_allTotems; }
    static void ResetShared();

    // ---- overrides, in slot order ----
    using BaseLocomotion::SetLocomotionNodes;
    void SetLocomotionNodes(NavBrushComponent* brush, eng::Vector3 direction) override;
    void SetLocomotionNodes(NavBrushComponent* from, NavBrushComponent* to) override;
    void IncrementNodes() override;
    void Stop() override;
    void UpdateBlockedState() override { UpdateIdleState(); }
    void UpdateIdleState() override;
    void UpdateWalkState() override;

    // ---- interface ----
    void SetLocomotionNodes(NavBrushComponent* brush, eng::Quaternion rotation);
    void Teleport(NavBrushComponent* brush, eng::Quaternion rotation);
    bool CanMoveInPanSpaceDirection(eng::Vector3 panDirection);
    // The neighbour to step to for the target and the walker that held a better one.
    std::pair<NavBrushComponent*, BaseLocomotion*> GetBestNeighbourForDestination(NavBrushComponent* current,
                                                                                  eng::Vector3 targetPanPos);
    eng::Vector3 ProjectPanSpacePosToTotemMovePlane(eng::Vector3 panPos) const;
    // The first live walker other than this totem whose last valid or target brush it is.
    BaseLocomotion* GetBrushBlocker(const NavBrushComponent* brush) const;
    bool IsPlayerWalkingOnMe() const;
    bool IsHigherThanCube() const;
    bool IsHeadConnectedToNav() const { return false; }
    void SetTargetPanSpacePos(eng::Vector3 panPos) { _targetPanPos = panPos; }
    BaseLocomotion* blocker() const { return _blocker.get(); }
    // Whether one of the totem's own brushes is the brush.
    bool CarriesBrush(const NavBrushComponent* brush) const;

    void UpdateTotem();
    // Updates the totems standing on this one, and those on them, this frame.
    void SearchTotem();

    // ---- action targets; each finishes at once ----
    void StopMoving() { Stop(); }
    void EnableRenderer();
    void DisableRenderer();
    void ReduceConnectionTolerance() { TotemConnectionTolerance = 0.05f; }
    void ResetConnectionTolerance();

    void Awake() override;
    void Start() override;
    void Update() override { _updatedThisFrame = false; }
    void LateUpdate() override;

private:
    void AttemptSetTargetBrush();
    void ApplyInvariantRotation();
    void UpdateIdleClips();
    void UpdateHeadTurn();
    bool BrushesJoined(const NavBrushComponent* a, const NavBrushComponent* b) const;

    static inline std::vector<eng::Ref<TotemPole>> s_allTotems;
};
