/*
 * Posts the loop in Start with its fade at 0, then feeds it two parameters from Update: the filter
 * from the rotator's angle and the fade from _smoother. Starting and ending only steer the
 * smoother, while the kill stops the event itself.
 */
#include "game/levelscripts/WaterfallFilterLogic.h"

#include <cmath>

#include "engine/audio/AudioEvents.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflect.h"
#include "game/actions/AnimationCurveDefinition.h"
#include "game/levelscripts/LevelAudio.h"
#include "game/pieces/Rotatable.h"

void WaterfallFilterLogic::Reflect(eng::TypeBuilder<WaterfallFilterLogic>& t) {
    t.Base<eng::Behaviour>()
        .Field("rotatable", &WaterfallFilterLogic::rotatable)
        .Field("waterfallEvent", &WaterfallFilterLogic::waterfallEvent)
        .Field("fadeInTime", &WaterfallFilterLogic::fadeInTime)
        .Field("fadeOutTime", &WaterfallFilterLogic::fadeOutTime)
        .Field("falloffCurve", &WaterfallFilterLogic::falloffCurve)
        .Target("StartWaterfallAudio", &WaterfallFilterLogic::StartWaterfallAudio)
        .Target("StartWaterfallAudioFast", &WaterfallFilterLogic::StartWaterfallAudioFast)
        .Target("EndWaterfallAudio", &WaterfallFilterLogic::EndWaterfallAudio)
        .Target("KillWaterfallAudio", &WaterfallFilterLogic::KillWaterfallAudio);
}

void WaterfallFilterLogic::Start() {
    // A fresh smoother drops any earlier state, so the ease times have to be assigned after this
    // line.
    _smoother = ValueSmoother{};
    _smoother.easeUpTime = fadeInTime;
    _smoother.easeDownTime = fadeOutTime;
    _smoother.Reset(0.0f);
    levelaudio::Post(waterfallEvent, gameObject());
}

void WaterfallFilterLogic::StartWaterfallAudio() {
    // The rise begins at 0 even when an earlier fade was only partly done.
    _smoother.Reset(0.0f);
    _smoother.target = 1.0f;
}

void WaterfallFilterLogic::StartWaterfallAudioFast() {
    StartWaterfallAudio();
    // Replaces fadeInTime with a one second rise; the fall keeps fadeOutTime.
    _smoother.easeUpTime = 1.0f;
}

void WaterfallFilterLogic::KillWaterfallAudio() {
    if (eng::AudioEvents::HasAudioManager()) eng::AudioEvents::Post(waterfallEvent, eng::AudioAction::Stop, gameObject());
}

void WaterfallFilterLogic::Update() {
    // Without an audio manager the smoother is not advanced either, so the fade holds its place.
    if (!eng::AudioEvents::HasAudioManager()) return;
    if (rotatable && falloffCurve) {
        // A rotator at 270 degrees is 90 from 0 the short way round, so the curve is read at 0.5,
        // just as it is at 90.
        const float turned = std::fabs(levelaudio::SignedAngleTo(rotatable->currentAngle(), 0.0f));
        levelaudio::Set(waterfallEvent, kFilterParameter, falloffCurve->curve.Evaluate(turned / 180.0f), gameObject());
    }
    levelaudio::Set(waterfallEvent, kFadeParameter, _smoother.Advance(), gameObject());
}

ENG_REGISTER_TYPE(WaterfallFilterLogic);
