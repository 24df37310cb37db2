#pragma once
// The launcher of the sign-in scene "VelmoraLogin". Its start-up routine asks
// the cloud save service to sign the player in and to sync the save slots;
// when that first sync completes (whatever its result) the slots are loaded
// from local storage, the catalogue is created and the user data initialised
// (the first use of the shared store, which binds to the slots just loaded),
// and the player counts as signed in. Once the player is signed in and the
// service's own interface is hidden, the device settings are saved and the
// first level's load starts.
//
// A scene without a cloud save service gets one, kept across loads, so the
// start-up still runs.
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }

class VelmoraLauncher : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<VelmoraLauncher>& t);

    bool authenticated() const { return _authenticated; }
    // Whether the service's own sign-in interface is showing (never, until the service SDK exists).
    bool serviceInterfaceVisible() const { return _serviceInterfaceVisible; }

    void Start() override;

private:
    eng::Routine Launch();
    void OnFirstSync();

    bool _authenticated = false;
    bool _serviceInterfaceVisible = false;
};
