/*
 * Posts one sound event when a rotator rests at half a turn and the bridge is down. BridgeLowered
 * opens the gate and stingPlayed closes it for good.
 */
#include "game/levelscripts/PenroseStingLogic.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "game/levelscripts/LevelAudio.h"
#include "game/pieces/Rotatable.h"

void PenroseStingLogic::Reflect(eng::TypeBuilder<PenroseStingLogic>& t) {
    t.Base<eng::Behaviour>()
        .Field("penroseRotator", &PenroseStingLogic::penroseRotator)
        .Field("bridgeLowered", &PenroseStingLogic::bridgeLowered)
        .Field("stingPlayed", &PenroseStingLogic::stingPlayed)
        .Field("stingEvent", &PenroseStingLogic::stingEvent)
        .Target("BridgeLowered", &PenroseStingLogic::BridgeLowered);
}

void PenroseStingLogic::Update() {
    // The order of events is free: a rotator already resting at 180 when the bridge comes down
    // sets it off on the next update, and 540 counts as well.
    if (!bridgeLowered || stingPlayed || !penroseRotator || !penroseRotator->isStationary()) return;
    // Resting pieces sit exactly on a notch, so only exactly half a turn counts.
    if (levelaudio::SignedAngleTo(penroseRotator->currentAngle(), 180.0f) != 0.0f) return;
    stingPlayed = true;
    levelaudio::Post(stingEvent, gameObject());
}

ENG_REGISTER_TYPE(PenroseStingLogic);
