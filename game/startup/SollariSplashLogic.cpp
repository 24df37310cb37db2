/*
 * Waits for the intro video to complete, then runs the shared first-level load on this component.
 * The subscription made in Start ends on completion or on destruction, whichever comes first.
 */
#include "game/startup/SollariSplashLogic.h"

#include "engine/scene/Reflect.h"
#include "game/startup/GameStartLogic.h"

void SollariSplashLogic::Reflect(eng::TypeBuilder<SollariSplashLogic>& t) {
    t.Base<eng::Behaviour>().Field("_sollariVideo", &SollariSplashLogic::_sollariVideo);
}

void SollariSplashLogic::Start() {
    if (_sollariVideo) _sollariVideo->OnVideoCompleted.Add(this, [this] { VideoCompleted(); });
}

void SollariSplashLogic::VideoCompleted() {
    // Unsubscribing before the routine starts keeps a repeated completion from starting a second
    // load.
    if (_sollariVideo) _sollariVideo->OnVideoCompleted.Remove(this);
    StartRoutine(GameStartLogic::StartLoadAfterAFrame());
}

void SollariSplashLogic::OnDestroy() {
    if (_sollariVideo) _sollariVideo->OnVideoCompleted.Remove(this);
}

ENG_REGISTER_TYPE(SollariSplashLogic);
