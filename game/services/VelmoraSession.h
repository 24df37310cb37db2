#pragma once
// The subscription edition's signed-in session as the lower layers see it:
// whether a profile is signed in, and the service's overlay access button.
// The profile handler (a higher layer) registers itself while it lives; with
// none registered nobody is signed in and the button requests go nowhere.
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

class IVelmoraSession {
public:
    virtual ~IVelmoraSession() = default;
    virtual bool IsAuthenticated() const = 0;
    virtual void ShowVelmoraAccessButton(float delayInSeconds) = 0;
    virtual void HideVelmoraAccessButton(float delayInSeconds) = 0;
};

class VelmoraSession {
public:
    // The registered session, or null.
    static IVelmoraSession* Current();
    // `owner` is the component the session is; the slot empties when it is destroyed.
    static void Register(eng::Behaviour* owner, IVelmoraSession* session);
    static void Unregister(const eng::Behaviour* owner);
};

// The menus' short way to show and hide the access button at once.
class GamerProfileIcon {
public:
    static void Show();
    static void Hide();
};
