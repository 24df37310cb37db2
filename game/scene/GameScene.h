#pragma once
// The root component of every level scene (level selects included): the
// static entry point to the scene's navigation service, destination marker,
// heroine and pan space, the conversions between screen, world and pan space,
// the scene's named singletons and one event per SceneEvent value. It owns
// the three events that leave a level (EndLevel, QuitLevel, QuitGame) and
// tells each crow every frame whether it is on screen.
//
// Pan space is the local space of scenePanSpaceTransform: x and y across the
// screen, z along the view.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Transform.h"
#include "game/levelnames/LevelName.h"
#include "game/localisation/LocalisedFonts.h"
#include "game/nav/NavIndicator.h"
#include "game/nav/NavManager.h"
#include "game/scene/IOnScreenReceiver.h"
#include "game/scene/SceneEvent.h"
#include "game/scene/SceneEventHandler.h"
#include "game/scene/SceneSingleton.h"

namespace eng { template <class T> class TypeBuilder; }

// What the layers above the scene root hand it when their libraries load (the
// root cannot name them); each is called where the root's design needs it,
// and a hook nobody installed does nothing.
struct SceneRootHooks {
    // Sets up the display settings once per process (the start-up flow's).
    std::function<void()> setupQuality;
    // Clears the stored in-level progress of the level being left.
    std::function<void()> clearLevelProgress;
    // Asks the level select to play its passage to the world select on the next arrival.
    std::function<void()> requestWorldSelectPassage;
};

class GameScene : public eng::Behaviour {
public:
    static void Reflect(eng::TypeBuilder<GameScene>& t);

    // ---- set in the scene ----
    eng::Ref<NavManager> sceneNavManager;
    eng::Ref<eng::Transform> scenePanSpaceTransform;
    eng::Ref<NavIndicator> sceneNavIndicator;
    // Tracing switch for action sequences; no behaviour depends on it.
    bool logSceneActionSequences = false;
    // The string table handed to the localisation manager when the root awakes.
    eng::Asset<eng::TextAsset> localisedStrings;
    std::vector<LocalisedFonts> localisedFonts;
    // A second camera; crows seen through it also count as on screen.
    eng::Ref<eng::Camera> invertedCamera;
    // When set, loading levels and marking levels completed do nothing.
    bool isRunningTest = false;

    // ---- the live scene root (all answer null, false or identity without one) ----
    static GameScene* instance();
    static NavManager* navManager();
    static NavIndicator* navIndicator();
    static eng::Transform* panSpaceTransform();
    static eng::GameObject* player();
    static bool logActionSequences();

    // ---- pan space; without a live root or pan transform, pan space is world space ----
    static eng::Vector3 WorldToPanPoint(eng::Vector3 position);
    static eng::Vector3 PanToWorldPoint(eng::Vector3 position);
    // The screen point (z: depth from the camera) through the camera into pan
    // space; a null camera means the main camera.
    static eng::Vector3 ScreenToPanPoint(eng::Vector3 position, const eng::Camera* camera);
    static eng::Vector3 PanToScreenPoint(eng::Vector3 position, const eng::Camera* camera);
    // From the world point of (x, y, 0) along pan z, of unit length.
    static eng::Ray PanToWorldRay(eng::Vector3 position);
    // A length in screen pixels as a world distance through the main camera (0 without one).
    static float ScreenToWorldLength(float length);
    // Whether the point lies within toleranceMultiplier half pan-bounds sizes
    // of the camera in pan x and y (strictly); false without a camera or
    // without the main camera's rig bounds.
    static bool IsWorldPointOnScreen(eng::Vector3 position, const eng::Camera* cam, float toleranceMultiplier);

    static SceneRootHooks& hooks();

    // ---- the scene's events and singletons ----
    // One handler per SceneEvent value from awake on.
    std::map<SceneEvent, SceneEventHandler>& eventHandlers() { return _eventHandlers; }
    // The handler of one value, or null (before awake, or for a value outside the enumeration).
    SceneEventHandler* GetEventHandler(SceneEvent sceneEvent);
    // The object of the scene singleton with that object name, or null. The
    // table is built on the first call from the singletons then active.
    eng::GameObject* GetSingleton(const std::string& name);
    // Takes the object named "Player" as the heroine when none is set.
    void EnsurePlayer();
    void SetPlayer(eng::GameObject* player) { _player = player; }

    // Action target: waits one frame.
    eng::Routine StartActivityIndicator();
    // Platform message (its text is ignored): time runs again at scale 1.
    void ResumeGameFromPopUp(const std::string& _param);

    // The root's own subscribers of EndLevel, QuitLevel and QuitGame.
    void OnEndLevel();
    void OnQuitLevel();
    void OnQuitGame();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Whether the main camera's rig has pan bounds to measure the screen by.
    static bool HasPanBounds();

    // The crows, each with its on-screen receiver.
    std::vector<std::pair<eng::Ref<eng::Behaviour>, IOnScreenReceiver*>> _crows;
    std::map<std::string, eng::Ref<SceneSingleton>> _singletonObjects;
    bool _singletonsCollected = false;
    std::map<SceneEvent, SceneEventHandler> _eventHandlers;
    eng::Ref<eng::GameObject> _player;
    LevelName _currenLevel = LevelName::None;
    bool _reportedMissingBounds = false;

    static inline eng::Ref<GameScene> s_instance;
};
