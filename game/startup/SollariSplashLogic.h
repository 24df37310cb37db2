#pragma once
// The start of the Sollari edition: once its intro video has finished (or was
// skipped) it runs the same first-level load as the sign-in flow. Without a
// video nothing starts the load from here.
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "game/services/SollariVideo.h"

namespace eng { template <class T> class TypeBuilder; }

class SollariSplashLogic : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<SollariSplashLogic>& t);

    eng::Ref<SollariVideo> _sollariVideo;

    // The video's completion callback.
    void VideoCompleted();

    void Start() override;
    void OnDestroy() override;
};
