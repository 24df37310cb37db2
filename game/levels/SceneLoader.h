#pragma once
// The component of the scene "LoadingScene": when it starts it frees the
// resources nothing holds any more, waits one frame and opens the scene named
// by nextLevelName (LevelSelect's scene when that scene does not exist).
#include <string>

#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"

namespace eng { template <class T> class TypeBuilder; }

class SceneLoader : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<SceneLoader>& t);

    // The scene to open next.
    static inline std::string nextLevelName;

    void Start() override;

private:
    eng::Routine LoadNextLevel();
};
