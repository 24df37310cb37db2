/*
 * Keeps the live scene root in s_instance, set by Awake and released by OnDestroy, and answers the
 * static lookups from it. Awake also starts the services and fills the event table, where the
 * root's own subscribers turn an end or quit event into a level load or an application quit. Start
 * gathers the on-screen receivers, and Update measures each against the main camera's pan bounds.
 * Lower layers reach the root through links installed at load time, and higher layers hand in
 * their work as hooks.
 */
#include "game/scene/GameScene.h"

#include <cmath>

#include "engine/platform/Application.h"
#include "engine/reflect/Enum.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/core/D.h"
#include "game/levels/LevelManager.h"
#include "game/levels/UserDataController.h"
#include "game/localisation/LocalisationManager.h"
#include "game/nav/NavSceneLink.h"
#include "game/scene/ICameraRig.h"

namespace {

bool IsWindmill(LevelName level) { return level == LevelName::Windmill || level == LevelName::Windmill_blue; }

// Null covers three cases alike: no main camera, no rig on it, or a rig without bounds.
const eng::Vector2* MainPanBoundsSize() {
    eng::Camera* main = eng::Camera::main();
    if (!main) return nullptr;
    auto* rig = main->GetComponent<ICameraRig>();
    return rig ? rig->PanBoundsSize() : nullptr;
}

// Calling an empty std::function throws, so a hook that was not installed is skipped here.
void Call(const std::function<void()>& hook) {
    if (hook) hook();
}

// Navigation and the catalogue sit below the root and read it through these.
const bool s_linksInstalled = [] {
    // Each lambda looks up the root when it is called, so they can be installed before any scene
    // exists and keep working when the root changes.
    NavSceneLink::Install({
        [] { return GameScene::instance() != nullptr; },
        [] { return GameScene::panSpaceTransform(); },
        [] { return GameScene::player(); },
        [] { return GameScene::navManager(); },
    });
    LevelManager::SetRunningTestQuery([] {
        GameScene* root = GameScene::instance();
        return root && root->isRunningTest;
    });
    return true;
}();

} // namespace

void GameScene::Reflect(eng::TypeBuilder<GameScene>& t) {
    t.Base<eng::Behaviour>()
        .Field("sceneNavManager", &GameScene::sceneNavManager)
        .Field("scenePanSpaceTransform", &GameScene::scenePanSpaceTransform)
        .Field("sceneNavIndicator", &GameScene::sceneNavIndicator)
        .Field("logSceneActionSequences", &GameScene::logSceneActionSequences)
        .Field("localisedStrings", &GameScene::localisedStrings)
        .Field("localisedFonts", &GameScene::localisedFonts)
        .Field("invertedCamera", &GameScene::invertedCamera)
        .Field("_player", &GameScene::_player)
        .Field("isRunningTest", &GameScene::isRunningTest)
        .Target("StartActivityIndicator", &GameScene::StartActivityIndicator)
        .Message("ResumeGameFromPopUp", &GameScene::ResumeGameFromPopUp);
}

// ---- the live root -----------------------------------------------------------

GameScene* GameScene::instance() { return s_instance.get(); }

NavManager* GameScene::navManager() {
    GameScene* root = instance();
    return root ? root->sceneNavManager.get() : nullptr;
}

NavIndicator* GameScene::navIndicator() {
    GameScene* root = instance();
    return root ? root->sceneNavIndicator.get() : nullptr;
}

eng::Transform* GameScene::panSpaceTransform() {
    GameScene* root = instance();
    return root ? root->scenePanSpaceTransform.get() : nullptr;
}

eng::GameObject* GameScene::player() {
    GameScene* root = instance();
    return root ? root->_player.get() : nullptr;
}

bool GameScene::logActionSequences() {
    GameScene* root = instance();
    return root && root->logSceneActionSequences;
}

// ---- pan space ------------------------------------------------------------------

eng::Vector3 GameScene::WorldToPanPoint(eng::Vector3 position) {
    eng::Transform* pan = panSpaceTransform();
    return pan ? pan->InverseTransformPoint(position) : position;
}

eng::Vector3 GameScene::PanToWorldPoint(eng::Vector3 position) {
    eng::Transform* pan = panSpaceTransform();
    return pan ? pan->TransformPoint(position) : position;
}

eng::Vector3 GameScene::ScreenToPanPoint(eng::Vector3 position, const eng::Camera* camera) {
    if (!camera) camera = eng::Camera::main();
    // With no camera at all, the point is taken as a world point already.
    if (!camera) return WorldToPanPoint(position);
    return WorldToPanPoint(camera->ScreenToWorldPoint(position));
}

eng::Vector3 GameScene::PanToScreenPoint(eng::Vector3 position, const eng::Camera* camera) {
    if (!camera) camera = eng::Camera::main();
    eng::Vector3 world = PanToWorldPoint(position);
    return camera ? camera->WorldToScreenPoint(world) : world;
}

eng::Ray GameScene::PanToWorldRay(eng::Vector3 position) {
    eng::Ray ray;
    // The incoming z is dropped, so the ray starts on the pan plane whatever depth the caller
    // passes.
    ray.origin = PanToWorldPoint(eng::Vector3(position.x, position.y, 0.0f));
    eng::Transform* pan = panSpaceTransform();
    eng::Vector3 forward = pan ? pan->forward() : eng::Vector3(0.0f, 0.0f, 1.0f);
    float length = glm::length(forward);
    // Dividing by a length near zero would give a useless direction, so world z stands in for it.
    ray.direction = length > 1e-5f ? forward / length : eng::Vector3(0.0f, 0.0f, 1.0f);
    return ray;
}

float GameScene::ScreenToWorldLength(float length) {
    eng::Camera* main = eng::Camera::main();
    if (!main) return 0.0f;
    // Two screen points are unprojected and their distance taken, so the camera's own position
    // cancels out and a negative length gives a positive result.
    eng::Vector3 a = main->ScreenToWorldPoint(eng::Vector3(0.0f));
    eng::Vector3 b = main->ScreenToWorldPoint(eng::Vector3(length, 0.0f, 0.0f));
    return glm::length(b - a);
}

SceneRootHooks& GameScene::hooks() {
    // Built on the first call, so code that installs hooks during static initialisation does not
    // depend on the order in which files are initialised.
    static SceneRootHooks h;
    return h;
}

bool GameScene::HasPanBounds() { return MainPanBoundsSize() != nullptr; }

bool GameScene::IsWorldPointOnScreen(eng::Vector3 position, const eng::Camera* cam, float toleranceMultiplier) {
    const eng::Vector2* bounds = MainPanBoundsSize();
    if (!cam || !bounds) return false;
    // Both positions are taken into pan space, so the comparison follows the pan axes however they
    // are turned in the world; depth plays no part.
    eng::Vector3 point = WorldToPanPoint(position);
    eng::Vector3 camera = WorldToPanPoint(cam->transform()->position());
    eng::Vector2 size = *bounds;
    // With bounds 10 wide and a multiplier of 3 the limit is 3 * 0.5 * 10 = 15: a point 14 away in
    // x passes, one exactly 15 away does not.
    return std::fabs(point.x - camera.x) < toleranceMultiplier * 0.5f * size.x &&
           std::fabs(point.y - camera.y) < toleranceMultiplier * 0.5f * size.y;
}

// ---- events and singletons ------------------------------------------------------

SceneEventHandler* GameScene::GetEventHandler(SceneEvent sceneEvent) {
    // A lookup with find, since indexing the map would add an entry for an unknown value.
    auto it = _eventHandlers.find(sceneEvent);
    return it == _eventHandlers.end() ? nullptr : &it->second;
}

eng::GameObject* GameScene::GetSingleton(const std::string& name) {
    if (!_singletonsCollected) {
        // Set whatever the search finds, so it runs once per root; singletons that appear after it
        // are not added.
        _singletonsCollected = true;
        for (SceneSingleton* singleton : eng::FindObjectsOfType<SceneSingleton>()) {
            // An existing name is left alone by try_emplace, which is why the first singleton
            // found wins.
            auto [it, added] = _singletonObjects.try_emplace(singleton->objectName(), singleton);
            if (!added)
                D::Error("Two scene singletons are named", singleton->objectName(), "- the first one is used;",
                         singleton->gameObject());
        }
    }
    auto it = _singletonObjects.find(name);
    // A name whose stored reference has become empty is treated like an unknown one.
    if (it == _singletonObjects.end() || !it->second) return nullptr;
    return it->second->gameObject();
}

void GameScene::EnsurePlayer() {
    // A player that is already set is kept, and the search by name is skipped.
    if (!_player) _player = eng::GameObject::Find("Player");
}

eng::Routine GameScene::StartActivityIndicator() { co_yield eng::NextFrame{}; }

void GameScene::ResumeGameFromPopUp(const std::string&) { eng::Time::SetTimeScale(1.0f); }

// ---- lifecycle --------------------------------------------------------------------

void GameScene::Awake() {
    // The order matters: each step needs the ones before it.
    s_instance = this;
    Call(hooks().setupQuality);
    LevelManager::Instance();
    UserDataController::Instance().Initialise();
    LocalisationManager::Instance().LoadStringTable(localisedStrings, localisedFonts);
    _eventHandlers.clear();
    // Every enumerated value gets its handler here, so GetEventHandler finds one even for an event
    // nobody has subscribed to.
    for (SceneEvent e : eng::EnumTable<SceneEvent>::Values()) _eventHandlers.emplace(e, SceneEventHandler());
    // Subscribers that start later add themselves after these, so the root's handlers run first.
    _eventHandlers[SceneEvent::QuitLevel].EventReceived += {this, &GameScene::OnQuitLevel};
    _eventHandlers[SceneEvent::QuitGame].EventReceived += {this, &GameScene::OnQuitGame};
    _eventHandlers[SceneEvent::EndLevel].EventReceived += {this, &GameScene::OnEndLevel};
}

void GameScene::Start() {
    _crows.clear();
    // Gathered once, so receivers created later are not told. Each raw receiver pointer is paired
    // with a reference to its behaviour, which lets Update see whether the object still exists.
    for (IOnScreenReceiver* crow : eng::FindObjectsOfType<IOnScreenReceiver>())
        if (auto* behaviour = dynamic_cast<eng::Behaviour*>(crow)) _crows.emplace_back(behaviour, crow);
    _currenLevel = LevelName::None;
}

void GameScene::Update() {
    // Start resets the level to None, and the lookup is repeated each frame until a level is
    // known; after that the stored value is used.
    if (_currenLevel == LevelName::None) _currenLevel = LevelManager::CurrentLevel();
    if (_currenLevel == LevelName::LevelSelect) return;
    if (_crows.empty()) return;
    if (!HasPanBounds()) {
        // Without the rig's bounds nothing says what the screen covers; the
        // crows keep the flags they have.
        if (!_reportedMissingBounds)
            D::Error("GameScene: the main camera has no CameraPanController with bounds; crows are not told whether "
                     "they are on screen",
                     this);
        _reportedMissingBounds = true;
        return;
    }
    eng::Camera* main = eng::Camera::main();
    for (auto& [crow, receiver] : _crows) {
        // This must come before the receiver is used, because the raw pointer cannot tell that its
        // object is gone.
        if (!crow) continue;
        eng::Vector3 position = crow->transform()->position();
        // The factor 3 reaches one and a half bounds sizes to each side of the camera, so a crow
        // is told it is on screen well before it enters the view.
        bool onScreen = IsWorldPointOnScreen(position, main, 3.0f);
        // The second camera is asked only when the main one says no, and it is measured with the
        // main rig's bounds.
        if (!onScreen && invertedCamera) onScreen = IsWorldPointOnScreen(position, invertedCamera.get(), 3.0f);
        receiver->SetOnScreen(onScreen);
    }
}

void GameScene::OnDestroy() {
    // If another root has already awoken and taken the slot, destroying this one must not clear
    // it.
    if (s_instance.AsObject() == this) s_instance = nullptr;
}

// ---- leaving the level ---------------------------------------------------------------

void GameScene::OnEndLevel() {
    LevelManager& levels = LevelManager::Instance();
    LevelName level = LevelManager::CurrentLevel();
    // Completion is recorded and progress cleared before any load is requested, while the level
    // being left is still the current one.
    levels.SetLevelCompleted(level);
    Call(hooks().clearLevelProgress);
    // The windmill levels are tested first because they return to whichever level select was used
    // last, not to a fixed one.
    if (IsWindmill(level)) {
        Call(hooks().requestWorldSelectPassage);
        levels.LoadLevel(LevelManager::lastLevelSelect());
    } else if (levels.IsExpansionLevel(level)) {
        // Rebuild, like Zen in the branch below, also asks for the passage; the request goes in
        // before the load so that it is there on arrival.
        if (level == LevelName::Rebuild) Call(hooks().requestWorldSelectPassage);
        levels.LoadLevel(LevelName::LevelSelectExpansion);
    } else {
        if (level == LevelName::Zen) Call(hooks().requestWorldSelectPassage);
        levels.LoadLevel(LevelName::LevelSelect);
    }
}

// Chooses the destination as OnEndLevel does, but marks nothing completed, clears no stored
// progress and requests no passage.
void GameScene::OnQuitLevel() {
    LevelManager& levels = LevelManager::Instance();
    levels.showLevelComplete = false;
    LevelName level = LevelManager::CurrentLevel();
    // A scene outside the catalogue has no entry and goes back to the main level select.
    if (IsWindmill(level)) levels.LoadLevel(LevelManager::lastLevelSelect());
    else if (levels.IsExpansionLevel(level)) levels.LoadLevel(LevelName::LevelSelectExpansion);
    else levels.LoadLevel(LevelName::LevelSelect);
}

void GameScene::OnQuitGame() { eng::Application::Quit(); }

ENG_REGISTER_TYPE(GameScene);
