#pragma once
// A signed-in session that counts the profile button's show and hide
// requests; registered while the test's object lives.
#include "engine/scene/GameObject.h"
#include "game/services/VelmoraSession.h"

class CountingVelmoraSession : public eng::Behaviour, public IVelmoraSession {
public:
    static CountingVelmoraSession* Create() {
        auto* session = eng::GameObject::Create("Session")->AddComponent<CountingVelmoraSession>();
        VelmoraSession::Register(session, session);
        return session;
    }
    bool IsAuthenticated() const override { return true; }
    void ShowVelmoraAccessButton(float) override { ++shown; }
    void HideVelmoraAccessButton(float) override { ++hidden; }
    int shown = 0;
    int hidden = 0;
};
