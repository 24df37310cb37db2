#pragma once
// A doorway the heroine walks into to come out of its paired door: the two
// teleport boundaries are joined by a permanent navigation connection, the
// door is locked by deactivating its entry brush, and entry and exit action
// sequences run as she passes. Polls her walker every frame.
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "game/actions/ActionSequence.h"

namespace eng { class Animation; template <class T> class TypeBuilder; }
class CharacterLocomotion;
class NavBoundaryComponent;
class NavBrushComponent;
class PlayerInput;

class DoorComponent : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<DoorComponent>& t);

    enum class CurrentActionState { None = 0, Entry = 1, Exit = 2, Locking = 3, Complete = 4 };

    static constexpr const char* _openAnimationName = "DoorwayAOpen";
    static constexpr const char* _closeAnimationName = "DoorwayAClose";
    static constexpr const char* _stoneDoorOpenEvent = "World/Doors/Open";
    static constexpr const char* _stoneDoorCloseEvent = "World/Doors/Shut";
    static constexpr const char* _woodenDoorOpenEvent = "World/Doors/WoodenOpen";
    static constexpr const char* _woodenDoorCloseEvent = "World/Doors/WoodenClose";

    ActionSequence entryActions;
    ActionSequence exitActions;
    eng::Ref<DoorComponent> connectedDoor;
    eng::Ref<NavBoundaryComponent> entryBoundary;
    eng::Ref<NavBoundaryComponent> teleportBoundary;
    eng::Ref<eng::Animation> doorAnimation;
    bool startLocked = false;
    bool lockOnEntry = false;
    bool lockOnExit = false;
    bool autoExit = true;
    bool woodenDoors = false;
    bool muteDoors = false;
    float _moveInputCooldown = 0.5f;
    bool _doorOpened = false;
    bool _doorClosed = false;
    eng::Ref<CharacterLocomotion> _playerLocomotion;
    eng::Ref<PlayerInput> _playerInput;
    bool _pendingExit = false;
    bool _muteOnStartup = true;
    float _muteAudioOnStartupTimer = 3.0f;
    CurrentActionState _currentActionState = CurrentActionState::None;

    NavBrushComponent* entryBrush() const;
    bool isEntryWalkable() const;
    bool isOpen() const;

    void ConnectTo(DoorComponent* door);
    void OpenDoor(bool instant);
    void CloseDoor(bool instant);
    void NotifyDelayedExit();

    // ---- action targets ----
    void CloseAndLockDoor() { SetEntryBrushesActive(false); }
    void UnlockDoor() { SetEntryBrushesActive(true); }
    void ExitFromDoor() { autoExit = true; }
    void DisableAutoExit() { autoExit = false; }
    void EnableLockOnExit() { lockOnExit = true; }
    void MuteDoors() { muteDoors = true; }
    void UnmuteDoors() { muteDoors = false; }

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    // Locks or unlocks this door and its partner (their entry brushes) in one
    // navigation reconfiguration.
    void SetEntryBrushesActive(bool active);
    void ClearTeleportConnection();
    void StartSequence(ActionSequence& sequence);
    bool SoundAllowed(bool instant) const;
};
