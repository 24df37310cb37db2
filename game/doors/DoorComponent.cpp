/*
 * Keeps a pair of doors linked and runs their passage as a small state machine driven by the
 * player's walker. Whether a door is open is derived each frame from the entry brushes and links
 * of both doors; Update compares it with the last pose played and opens or closes to match. Her
 * passage moves the state from None to Entry or Exit, which starts the matching sequence, then to
 * Locking or Complete, and back to None once she stands still. ConnectTo must have joined the
 * pair, which Awake does for a partner set beforehand.
 */
#include "game/doors/DoorComponent.h"

#include <initializer_list>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationState.h"
#include "engine/audio/AudioEvents.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/actions/TriggerAction.h"
#include "game/character/CharacterLocomotion.h"
#include "game/character/PlayerInput.h"
#include "game/core/D.h"
#include "game/movers/NavBracket.h"
#include "game/nav/NavBoundaryComponent.h"
#include "game/nav/NavBrushComponent.h"
#include "game/scene/GameScene.h"
#include "game/services/AnalyticsTrigger.h"

ENG_REGISTER_ENUM(DoorComponent::CurrentActionState, {{"None", DoorComponent::CurrentActionState::None},
                                                       {"Entry", DoorComponent::CurrentActionState::Entry},
                                                       {"Exit", DoorComponent::CurrentActionState::Exit},
                                                       {"Locking", DoorComponent::CurrentActionState::Locking},
                                                       {"Complete", DoorComponent::CurrentActionState::Complete}});

void DoorComponent::Reflect(eng::TypeBuilder<DoorComponent>& t) {
    t.Base<eng::Behaviour>()
        .Field("entryActions", &DoorComponent::entryActions)
        .Field("exitActions", &DoorComponent::exitActions)
        .Field("connectedDoor", &DoorComponent::connectedDoor)
        .Field("entryBoundary", &DoorComponent::entryBoundary)
        .Field("teleportBoundary", &DoorComponent::teleportBoundary)
        .Field("doorAnimation", &DoorComponent::doorAnimation)
        .Field("startLocked", &DoorComponent::startLocked)
        .Field("lockOnEntry", &DoorComponent::lockOnEntry)
        .Field("lockOnExit", &DoorComponent::lockOnExit)
        .Field("autoExit", &DoorComponent::autoExit)
        .Field("woodenDoors", &DoorComponent::woodenDoors)
        .Field("muteDoors", &DoorComponent::muteDoors)
        .Field("_moveInputCooldown", &DoorComponent::_moveInputCooldown)
        .Field("_currentActionState", &DoorComponent::_currentActionState)
        .Target("CloseAndLockDoor", &DoorComponent::CloseAndLockDoor)
        .Target("UnlockDoor", &DoorComponent::UnlockDoor)
        .Target("ExitFromDoor", &DoorComponent::ExitFromDoor)
        .Target("DisableAutoExit", &DoorComponent::DisableAutoExit)
        .Target("EnableLockOnExit", &DoorComponent::EnableLockOnExit)
        .Target("MuteDoors", &DoorComponent::MuteDoors)
        .Target("UnmuteDoors", &DoorComponent::UnmuteDoors)
        .Target("NotifyDelayedExit", &DoorComponent::NotifyDelayedExit);
}

NavBrushComponent* DoorComponent::entryBrush() const {
    NavBoundaryComponent* b = entryBoundary.get();
    return b ? b->parentBrush() : nullptr;
}

bool DoorComponent::isEntryWalkable() const {
    NavBrushComponent* brush = entryBrush();
    // The brush comes from entryBoundary, so a non-null brush proves the boundary is there as
    // well. The brush must be active and the boundary must have at least one link.
    return brush && brush->gameObject()->activeSelf() && entryBoundary->links.size() > 0;
}

bool DoorComponent::isOpen() const {
    DoorComponent* other = connectedDoor.get();
    // Both ends must be walkable, so locking either door, or cutting its links, closes the pair.
    return isEntryWalkable() && other && other->isEntryWalkable();
}

void DoorComponent::ClearTeleportConnection() {
    if (NavBoundaryComponent* b = teleportBoundary.get()) b->ConnectTo(nullptr, true);
}

// Keeps the pairing mutual by releasing old partners first. If A is paired with B and C with D,
// A.ConnectTo(C) unlinks B and D and drops their teleport connections before joining A and C. Null
// leaves this door unpaired.
void DoorComponent::ConnectTo(DoorComponent* door) {
    DoorComponent* current = connectedDoor.get();
    if (door != current) {
        // The old partner is released only if it still points here; it may have been paired with
        // another door since.
        if (current && current->connectedDoor.get() == this) {
            current->connectedDoor = nullptr;
            current->ClearTeleportConnection();
        }
        if (door) {
            DoorComponent* third = door->connectedDoor.get();
            if (third && third != this) {
                if (third->connectedDoor.get() == door) third->connectedDoor = nullptr;
                third->ClearTeleportConnection();
            }
        }
        connectedDoor = door;
    }
    if (!door) {
        ClearTeleportConnection();
        return;
    }
    // Runs even when the partner is unchanged, so a link set on one door only becomes mutual when
    // Awake calls this.
    door->connectedDoor = this;
    if (teleportBoundary && door->teleportBoundary) teleportBoundary->ConnectTo(door->teleportBoundary.get(), true);
}

void DoorComponent::Awake() {
    if (connectedDoor) ConnectTo(connectedDoor.get());
}

void DoorComponent::Start() {
    if (!doorAnimation) doorAnimation = gameObject()->GetComponentInChildren<eng::Animation>();
    if (!entryBoundary || !teleportBoundary)
        D::Error("DoorComponent on", gameObject()->name(), "needs an entryBoundary and a teleportBoundary", gameObject());
    if (NavBrushComponent* brush = entryBrush()) {
        eng::Transform* b = entryBoundary->transform();
        eng::Transform* br = brush->transform();
        eng::GameObject* indicator = eng::GameObject::Create("NavIndicator");
        indicator->transform()->SetParent(transform(), false);
        // Puts the indicator three quarters of the way from the boundary to the brush's position,
        // raised 0.03 along the brush's up axis: with the boundary at x = 0 and a level brush at x
        // = 2 it stands at x = 1.5. The pose is set in world space after parenting, so the door's
        // own transform does not shift it.
        indicator->transform()->SetPositionAndRotation(
            b->position() + 0.75f * (br->position() - b->position()) + 0.03f * br->up(), br->rotation());
        brush->navIndicatorPosition = indicator->transform();
    }
    DoorComponent* other = connectedDoor.get();
    // One locked door is enough to lock both, whichever of them starts first.
    if (startLocked || (other && other->startLocked)) {
        CloseAndLockDoor();
        // Going straight to the closed pose also sets _doorClosed, so the first Update does not
        // play the closing again.
        CloseDoor(true);
    } else {
        OpenDoor(true);
    }
}

bool DoorComponent::SoundAllowed(bool instant) const {
    // Silences the start-up period, muted doors, instant changes and fast-forwarding.
    return !_muteOnStartup && !muteDoors && !instant && !TriggerAction::FastForward();
}

void DoorComponent::OpenDoor(bool instant) {
    _doorOpened = true;
    _doorClosed = false;
    if (eng::Animation* anim = doorAnimation.get()) {
        // An instant change starts at the clip's end, which shows the final pose without the
        // motion; otherwise the clip starts from its beginning.
        if (eng::AnimationState* state = anim->GetState(_openAnimationName)) state->SetTime(instant ? state->length() : 0.0f);
        anim->Play(_openAnimationName);
    }
    if (SoundAllowed(instant)) eng::AudioEvents::Post(woodenDoors ? _woodenDoorOpenEvent : _stoneDoorOpenEvent);
}

void DoorComponent::CloseDoor(bool instant) {
    _doorOpened = false;
    _doorClosed = true;
    eng::Animation* anim = doorAnimation.get();
    if (anim) {
        if (eng::AnimationState* state = anim->GetState(_closeAnimationName)) state->SetTime(instant ? state->length() : 0.0f);
        anim->Play(_closeAnimationName);
    }
    // Unlike opening, closing makes a sound only when there is an animation.
    if (anim && SoundAllowed(instant)) eng::AudioEvents::Post(woodenDoors ? _woodenDoorCloseEvent : _stoneDoorCloseEvent);
}

// Starts the exit that autoExit = false holds back. It does nothing unless she has come through
// the teleport; otherwise the next Update finds the Exit state and runs exitActions.
void DoorComponent::NotifyDelayedExit() {
    if (!_pendingExit) return;
    _currentActionState = CurrentActionState::Exit;
    _pendingExit = false;
}

void DoorComponent::SetEntryBrushesActive(bool active) {
    NavBracket bracket;
    // The bracket stays open across both doors so that their brushes change together, and must be
    // closed after the last one.
    bracket.Open(gameObject());
    for (DoorComponent* door : {this, connectedDoor.get()}) {
        NavBrushComponent* brush = door ? door->entryBrush() : nullptr;
        if (!brush) continue;
        brush->gameObject()->SetActive(active);
        // Zones are refreshed only on unlocking, once the brush is active again.
        if (active) brush->UpdateBoundaryZones();
    }
    bracket.Close();
}

void DoorComponent::StartSequence(ActionSequence& sequence) { StartRoutine(sequence.DoSequence()); }

void DoorComponent::Update() {
    if (_muteOnStartup) {
        // Counts down from 3 seconds, during which doors that settle into their state stay silent.
        _muteAudioOnStartupTimer -= eng::Time::deltaTime();
        if (_muteAudioOnStartupTimer <= 0.0f) _muteOnStartup = false;
    }
    if (!_playerLocomotion)
        if (eng::GameObject* player = GameScene::player()) _playerLocomotion = player->GetComponent<CharacterLocomotion>();
    if (!_playerInput)
        if (CharacterLocomotion* her = _playerLocomotion.get()) _playerInput = her->gameObject()->GetComponent<PlayerInput>();

    NavBrushComponent* entry = entryBrush();
    const bool open = isOpen();
    // A brush whose partner is locked cannot be tapped, even though it is active itself.
    if (entry) entry->touchable = open;
    // The flags hold the last pose played, so each change of state plays once.
    if (open && !_doorOpened) OpenDoor(false);
    if (!open && !_doorClosed) CloseDoor(false);

    CharacterLocomotion* her = _playerLocomotion.get();
    if (!her) return;
    // Target and last valid brush differ while she is on her way between two brushes.
    const bool moving = her->targetBrush() != her->lastValidBrush();
    const bool onEntry = entry && her->lastValidBrush() == entry;
    NavBoundaryComponent* teleport = teleportBoundary.get();
    // Set once she heads for this door's teleport brush by way of the teleport boundary, that is,
    // out of the partner door. It stays set until an exit uses it up, since she leaves the brush
    // only later.
    if (!_pendingExit)
        _pendingExit = teleport && her->targetBrush() == teleport->parentBrush() && her->entryBoundary() == teleport;

    if (moving && onEntry && _currentActionState == CurrentActionState::None) {
        // Leaving the entry brush by the teleport boundary means going in; leaving it by the entry
        // boundary after an arrival means coming out.
        if (teleport && her->exitBoundary() == teleport) {
            _currentActionState = CurrentActionState::Entry;
        } else if (_pendingExit && autoExit && her->exitBoundary() == entryBoundary.get()) {
            _currentActionState = CurrentActionState::Exit;
            _pendingExit = false;
        }
    }
    // The state moves on in the same frame, so the sequence and the analytics event start once per
    // passage.
    if (_currentActionState == CurrentActionState::Exit) {
        if (AnalyticsTrigger* analytics = gameObject()->GetComponent<AnalyticsTrigger>()) analytics->SendAnalyticsEvent();
        StartSequence(exitActions);
        _currentActionState = lockOnExit ? CurrentActionState::Locking : CurrentActionState::Complete;
    } else if (_currentActionState == CurrentActionState::Entry) {
        if (PlayerInput* input = _playerInput.get()) {
            // Drops the route still planned and holds off new moves for the cooldown, so that
            // input does not redirect her during the entry.
            input->CancelPendingRoutePlan();
            input->StartMoveInputCooldown(_moveInputCooldown);
        }
        StartSequence(entryActions);
        _currentActionState = lockOnEntry ? CurrentActionState::Locking : CurrentActionState::Complete;
    }
    // Waits until she is off the entry brush before deactivating it. This has to come before the
    // reset below, because on the frame she arrives elsewhere both conditions can hold and the
    // lock would be lost.
    if (_currentActionState == CurrentActionState::Locking && her->lastValidBrush() != entry) {
        CloseAndLockDoor();
        _currentActionState = CurrentActionState::Complete;
    }
    // Standing still ends the passage and readies the door for the next one.
    if (!moving) _currentActionState = CurrentActionState::None;
}

ENG_REGISTER_TYPE(DoorComponent);
