#pragma once
// The start-up flow of the first scene. When it awakes it sets up the display
// settings once per process and keeps the screen awake; when it starts it
// opens the sign-in scene "VelmoraLogin", whose launcher signs the player in,
// loads the user data and then runs StartLoadAfterAFrame, which picks the
// first level:
// - a player who has not completed Prelude: the new game is reported and Prelude loads;
// - otherwise the level named by the stored in-level progress;
// - else LevelSelectExpansion when it is the last played level;
// - else LevelSelect.
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"
#include "game/levelnames/LevelName.h"

namespace eng { template <class T> class TypeBuilder; }

class GameStartLogic : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<GameStartLogic>& t);

    static constexpr const char* kSignInScene = "VelmoraLogin";

    // Sets up the display settings once per process (here or in the first scene root, whichever comes first).
    static void SetupQuality();
    // Waits one frame, then loads the first level (see above). The caller
    // starts it on one of its own components.
    static eng::Routine StartLoadAfterAFrame();
    // The level StartLoadAfterAFrame loads, from the catalogue and the stored progress as they are now.
    static LevelName ChooseFirstLevel();

    // Opens the sign-in scene.
    void LaunchGameForVelmora();
    // The start without a sign-in: catalogue, user data, then the first level.
    void LaunchGame();
    // The games-service handler is not part of this edition; the same as LaunchGame.
    void LaunchGameForAndroid();

    void Awake() override;
    void Start() override;

    // Whether SetupQuality has run in this process.
    static bool qualitySetUp();
};
