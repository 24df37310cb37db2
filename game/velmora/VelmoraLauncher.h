#pragma once
// The launcher of the sign-in scene "VelmoraLogin". Its start-up routine
// switches the service's object on, plays the splash fade, asks the cloud
// save service to sign the player in and waits until the player is signed in
// and the service's own UI is hidden; then it saves the device settings and
// starts the first level's load.
//
// Signed in means the first sync of the save slots has completed (whatever
// its result): the slots are loaded from local storage, the catalogue is
// created and the user data initialised (the first use of the shared store,
// which binds to the slots just loaded).
//
// The launch never waits without end: after `_signInTimeoutSeconds` of real
// time without a sign-in the game starts on the local saves. After that, or
// after a refused sign-in, the cloud service asks again every `_retrySeconds`
// in the background, and a late sign-in syncs the slots then.
//
// A scene without a cloud save service gets one, kept across loads, so the
// start-up still runs.
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"

namespace eng { template <class T> class TypeBuilder; }

namespace CorvaneCommon::VelmoraGames { class CanvasGroupFader; }

class VelmoraLauncher : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<VelmoraLauncher>& t);

    eng::Ref<eng::GameObject> _velmoraSdk;
    eng::Ref<CorvaneCommon::VelmoraGames::CanvasGroupFader> _canvasGroupFader;
    float _signInTimeoutSeconds = 20;
    float _retrySeconds = 5;

    bool authenticated() const { return _userAuthenticated; }
    // Whether the service's own UI is on screen.
    bool serviceInterfaceVisible() const { return _velmoraUiVisible; }
    void VelmoraUIVisibleState(bool visible) { _velmoraUiVisible = visible; }

    // True while a launcher has not yet signed in (a change of player waits for it).
    static bool LaunchInProgress();

    void Start() override;
    void OnDestroy() override;

private:
    eng::Routine VelmoraSplashScreen();
    void Authenticate();
    void OnFirstSync();

    bool _userAuthenticated = false;
    bool _velmoraUiVisible = false;
    bool _retryInBackground = false;
    bool _counted = false;
};
