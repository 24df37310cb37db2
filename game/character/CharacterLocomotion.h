#pragma once
// The heroine's walker. It follows routes planned by the navigation service:
// the tap input hands it a completed request and she takes the new route at
// once while she stands, or at her next brush while she steps, so a tap never
// cuts a step short. She walks three steps a second (two when sad), skips
// brushes that are only transition zones, is blocked when a crow or the
// totem stands where she is going or next to her, and leaves teleporter
// brushes (doorways) by herself. Nothing is signalled when she arrives:
// triggers, doors and level scripts poll her brushes and locoState.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/character/BaseLocomotion.h"

namespace eng {
template <class T> class TypeBuilder;
class GameObject;
class Transform;
}

class NavRequest;

class CharacterLocomotion : public BaseLocomotion {
public:
    static void Reflect(eng::TypeBuilder<CharacterLocomotion>& t);

    CharacterLocomotion();

    // ---- fields ----
    eng::Ref<eng::Transform> thunderbird;
    // The request handed over last (usually the tap input's own, shared).
    std::shared_ptr<NavRequest> navRequest;
    // Her own copy of the route being walked; empty when she has none.
    std::vector<eng::Ref<NavBrushComponent>> currentRoute;
    int currentNodeID = 0;
    int nextNodeID = 0;
    eng::Ref<eng::GameObject> animatedObject;
    eng::Ref<eng::Transform> shadowRootTransform;
    // Every walker of the scene, herself included.
    std::vector<eng::Ref<BaseLocomotion>> allAIObjects;
    bool sad = false;
    float sadWalkSpeed = 2.0f;
    bool curseLifting = false;
    float headTurnAngle = 135.0f;
    float headTurnSpeed = 0.2f;
    bool hatRemoved = false;
    float _walkStartTime = 0.0f;
    eng::Vector3 lastValidVerticalPos{0.0f};
    bool navResetPending = false;
    bool endSequencePending = false;
    bool endSequenceInProgress = false;
    bool endingAnimLoop = false;
    // The hat bone's pose in head space, taken when she starts.
    eng::Matrix4x4 hatOffset{1.0f};
    int _frameCounter = 0;
    // Her local direction that the head takes as its up (the head bone's negative right axis).
    eng::Vector3 headUp{-1.0f, 0.0f, 0.0f};
    eng::Ref<eng::Transform> HeadBone;
    eng::Ref<eng::Transform> HatBone;
    // The head's rotation written in the previous frame.
    eng::Quaternion prevLookDir = eng::math::Identity();
    int endingAnimIdx = 0;
    std::vector<std::string> endingAnims{"GoToSleep", "Sleeping", "Sleeping", "WakeUp", "WalkBackwards"};

    BaseLocomotion* threat() const { return _threat.get(); }

    // ---- overrides ----
    NavBrushComponent* lastValidBrush() const override { return _lastValidBrush.get(); }
    using BaseLocomotion::SetLocomotionNodes;
    void SetLocomotionNodes(NavBrushComponent* brush, eng::Vector3 direction) override;
    void SetLocomotionNodes(NavBrushComponent* from, NavBrushComponent* to) override;
    void IncrementNodes() override;
    NavBrushComponent* getTargetBrush() override { return targetBrush(); }
    void Stop() override;
    // The shadow drops onto the brush's plane as she climbs off a ladder;
    // otherwise it lies below her root, toward the camera.
    eng::Vector3 getShadowRootPosition() override;
    // Fades out onto a ladder and back over the climb off it; always within 0..1.
    float getShadowIntensity() override;
    void UpdateStates() override;
    bool IsBlocked() override;
    void StartBlockedState() override;
    void EndBlockedState() override {}
    void UpdateBlockedState() override;
    void UpdateCustomAnimState() override;
    void UpdateIdleState() override;
    void UpdateStairsIdle() override;

    // ---- interface ----
    // Hands over a completed route request; refused while she is blocked by a
    // walker whose brush is on the route (and is not her own).
    void AddMoveRequest(std::shared_ptr<NavRequest> request);
    // Cuts her route after the last occurrence of her target brush.
    void StopAtTargetBrush();
    // Ends her walk on the brush her current step started from.
    void StopMove();
    void Teleport(NavBrushComponent* brush);
    void Teleport(eng::Vector3 newPos);
    int getCurrentNode() const { return currentNodeID; }
    int getNextNode() const { return nextNodeID; }
    void forceDirection(eng::Quaternion orientation);
    void forceDirection(eng::Vector3 lookDir);
    // Takes the pending request when it is complete; whether one was taken.
    bool ApplyPendingRequest(bool willIncrement);
    // Hands over a walk out of the teleporter brush she stands on.
    void InsertTeleporterExitPoint(NavBrushComponent* brush);

    // Action targets; each finishes at once.
    void StopMoving() { Stop(); }
    void ExitDoorBrush();
    void MakeQuennaSad() { sad = true; }
    void MakeQuennaNotSad() { sad = false; }
    void StartCurseLift() { curseLifting = true; }
    void EndCurseLift() { curseLifting = false; }
    void TryToFlyAnim();
    void GoToSleep();
    void RemoveHat() { hatRemoved = true; }
    void ReturnHat() { hatRemoved = false; }
    void StartEndSequence();
    // Replace the ending list; its first clip follows the one playing now.
    void PickedUpByThunderbird();
    void Fly();

    void Start() override;
    void LateUpdate() override;

private:
    eng::Vector3 forward() const;
    void DropRoute() { currentRoute.clear(); }
    NavBrushComponent* RouteAt(int index) const;
    // Whether every boundary below the brush lies at its own position.
    static bool IsTransitionZone(const NavBrushComponent* brush);
    // The first walker close in front of her: within the squared distance
    // (1.1 for the totem, 2.25 for others) and ahead of her facing.
    BaseLocomotion* WalkerInFront() const;
    void PlayTotemClip(BaseLocomotion* totem);
    // The ending clips, one after another, while the ending runs.
    void UpdateEndSequence();
    void PlayEndingClip();
    // Late, after the clips are sampled: the head turns toward what she looks
    // at (within limits, smoothed) and the hat is carried by the head.
    void UpdateHeadAndHat();
    // The normalised time of a clip while it plays (or of the phase it times
    // when it is missing); none otherwise.
    std::optional<float> PlayingClipTime(const std::string& name) const;

    eng::Ref<BaseLocomotion> _threat;
    bool _missingShadowRootLogged = false;
};
