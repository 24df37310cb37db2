/*
 * Watches the scene's TotemPole, found once in Start, and logs an error when its last valid brush
 * becomes fromBrush.
 */
#include "game/levelscripts/FallInHole.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"
#include "game/core/D.h"
#include "game/nav/NavBrushComponent.h"
#include "game/totem/TotemPole.h"

void FallInHole::Reflect(eng::TypeBuilder<FallInHole>& t) {
    t.Base<eng::Behaviour>().Field("fromBrush", &FallInHole::fromBrush).Field("toBrush", &FallInHole::toBrush);
}

void FallInHole::Start() { pole = eng::FindObjectOfType<TotemPole>(); }

void FallInHole::Update() {
    // Testing fromBrush matters: without it, an unset brush would equal a null last valid brush
    // and count as an arrival.
    const bool onEdge = pole && fromBrush && pole->lastValidBrush() == fromBrush.get();
    // Once per arrival: the totem may stand there for many frames.
    if (onEdge && !_reported) D::Error("Not supported", gameObject());
    _reported = onEdge;
}

ENG_REGISTER_TYPE(FallInHole);
