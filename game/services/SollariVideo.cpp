#include "game/services/SollariVideo.h"

#include "engine/scene/Reflect.h"

void SollariVideo::Reflect(eng::TypeBuilder<SollariVideo>& t) { t.Base<eng::Behaviour>().Target("Finish", &SollariVideo::Finish); }

void SollariVideo::Finish() {
    if (_finished) return;
    _finished = true;
    OnVideoCompleted.Invoke();
}

ENG_REGISTER_TYPE(SollariVideo);
