#pragma once
// The runtime's world: the loaded scene, the objects kept across loads, the
// behaviours' lifecycle and the frame loop.
//
// A frame runs: input, fixed updates (fixed step, remainder carried), starts,
// updates, routines, animation sampling, late updates, rendering, post-render,
// then the destroys asked for during the frame, then a requested scene load.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace eng {

class Behaviour;

enum class FramePhase { Input, FixedStep, PreUpdate, Animation, Render, PostRender, EndOfFrame };

class World {
public:
    static World& Get();
    // Destroys every object (without callbacks being skipped) and returns to an empty scene.
    static void Reset();

    Scene& activeScene() { return *_active; }
    Scene& persistentScene() { return *_persistent; }
    // The active scene first, then the objects kept across loads.
    std::vector<Scene*> loadedScenes();

    // Runs one whole frame with this unscaled delta.
    void RunFrame(float unscaledDelta);
    void RunFrames(int count, float unscaledDelta = 1.0f / 60.0f);

    // Services hook into the frame; hooks of one phase run in the order added.
    int AddHook(FramePhase phase, std::function<void()> hook);
    void RemoveHook(int id);

    // Destruction at the end of the frame (after a delay in scaled seconds).
    void Destroy(Object* obj, float delay = 0);
    void DestroyImmediate(Object* obj);
    void DontDestroyOnLoad(GameObject* go);
    // Moves an object and its descendants into another scene (as a root when it has no parent).
    void MoveToScene(GameObject* go, Scene* target);

    // Replaces the active scene at the end of the frame with a new one built
    // by the loader (objects kept across loads stay).
    void RequestSceneChange(std::string name, std::function<bool(Scene&)> build);
    bool sceneChangePending() const { return _pendingScene != nullptr; }
    // Counts the scene loads and unloads (a replaced active scene, a reset).
    // What is looked up once about the loaded scenes stays good while it is
    // unchanged; it never goes back, not even at a reset.
    std::uint64_t sceneLoadCount() const { return _sceneLoadCount; }
    // Replaces the active scene now (used at start-up and by tests).
    bool ChangeSceneNow(std::string name, const std::function<bool(Scene&)>& build);

    // Creation outside a load: a new object in the active scene.
    GameObject* CreateObject(std::string name, Scene* scene = nullptr);

    // Object creation that defers awake until EndBatch (scene loads, instantiation).
    void BeginBatch();
    void EndBatch();
    bool inBatch() const { return _batchDepth > 0; }

    void ApplicationPause(bool paused);
    void ApplicationQuit();
    bool quitRequested() const { return _quitRequested; }
    void RequestQuit() { _quitRequested = true; }

    RoutineScheduler& routines() { return _routines; }
    std::size_t behaviourCount() const;

    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false);
    template <class T> T* FindObjectOfType(bool includeInactive = false);

    // --- used by objects and components ---
    void OnComponentAdded(Component* c);
    void OnActiveChanged(GameObject* go);
    void OnEnabledChanged(Behaviour* b);
    static void InvokeGuarded(Behaviour* b, const char* what, void (Behaviour::*fn)());
    // A behaviour whose type has nothing to do in a per-frame phase leaves its list.
    void LeavePhase(Behaviour* b, int phase);

private:
    World();
    void RunStarts();
    template <int List> void Dispatch(const char* what);
    void RunHooks(FramePhase phase);
    void FlushDestroys();
    void DestroyGameObjectNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    void Activate(GameObject* go);
    void RefreshHierarchy(GameObject* go, bool parentActive, std::vector<GameObject*>& becameActive,
                          std::vector<GameObject*>& becameInactive);
    void AwakeAndEnable(const std::vector<GameObject*>& objects);
    void Disable(Behaviour* b);
    void UpdateRunnable(Behaviour* b);
    void RegisterBehaviour(Behaviour* b);
    void UnregisterBehaviour(Behaviour* b);
    void Compact();

    std::unique_ptr<Scene> _active;
    std::unique_ptr<Scene> _persistent;
    std::vector<Behaviour*> _behaviours;
    // Per-frame lists (fixed update, update, late update) with a parallel
    // byte of "runnable" each, so a pass touches only the behaviours it calls.
    std::vector<Behaviour*> _phaseLists[3];
    std::vector<unsigned char> _phaseRunnable[3];
    std::vector<Behaviour*> _pendingStarts;
    std::vector<std::pair<Ref<Object>, double>> _destroyQueue;
    std::vector<GameObject*> _batchObjects;
    struct Hook { int id; FramePhase phase; std::function<void()> fn; };
    std::vector<Hook> _hooks;
    int _nextHookId = 1;
    int _batchDepth = 0;
    bool _needsCompact = false;
    bool _quitRequested = false;
    RoutineScheduler _routines;
    std::string _pendingSceneName;
    std::uint64_t _sceneLoadCount = 0;
    std::unique_ptr<std::function<bool(Scene&)>> _pendingScene;
};

// ---- free functions in the engine's usual spelling ----
inline void Destroy(Object* obj, float delay = 0) { World::Get().Destroy(obj, delay); }
inline void DestroyImmediate(Object* obj) { World::Get().DestroyImmediate(obj); }
inline void DontDestroyOnLoad(GameObject* go) { World::Get().DontDestroyOnLoad(go); }
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return World::Get().FindObjectsOfType<T>(includeInactive);
}
template <class T> T* FindObjectOfType(bool includeInactive = false) {
    return World::Get().FindObjectOfType<T>(includeInactive);
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    for (Scene* s : loadedScenes())
        for (GameObject* root : std::vector<GameObject*>(s->roots()))
            root->ForEachInHierarchy(
                [&](GameObject* go) {
                    if (go->IsDestroyed()) return;
                    for (T* t : go->GetComponents<T>()) out.push_back(t);
                },
                includeInactive);
    return out;
}

template <class T>
T* World::FindObjectOfType(bool includeInactive) {
    auto all = FindObjectsOfType<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
}

} // namespace eng
