/*
 * Drives behaviours from registration through waking, starting and per-frame passes to
 * destruction, and swaps the active scene for a newly built one. Creation and activation wake
 * behaviours at once, or collect their objects until the outermost batch ends; starts wait in a
 * queue that RunFrame drains before the fixed and update passes. Behaviours sit in slot-indexed
 * lists: removal only blanks a slot, and Compact closes the gaps at the end of the frame, so
 * running passes keep their indices. User callbacks can create or destroy objects, which is why
 * many loops hold Refs and set their flags before calling out.
 */
#include "engine/scene/World.h"

#include <algorithm>
#include <exception>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/core/Reset.h"
#include "engine/scene/Behaviour.h"
#include "engine/time/Time.h"

namespace eng {

namespace {
// Created by the first Get. Reset empties this instance but keeps it, so references from Get stay
// good across resets.
World* s_world = nullptr;
const ResetRegistration s_reset(0, [] { World::Reset(); });

// For a std::exception saying "bad key" thrown by Awake of a Door on 'Gate', the log reads:
// Exception in Awake of Door on 'Gate': bad key.
void LogCallbackError(Behaviour* b, const char* what, const char* message) {
    Log::Error(std::string("Exception in ") + what + " of " + b->TypeName() + " on '" + b->objectName() + "': " + message,
               b);
}

// Objects whose destruction is under way, so a second request does nothing.
std::unordered_set<const Object*>& Destroying() {
    // Entries are addresses, so each must be erased before its memory is freed. Otherwise a later
    // object at the same address would be refused by DestroyImmediate.
    static std::unordered_set<const Object*> set;
    return set;
}
} // namespace

World::World() : _active(std::make_unique<Scene>("Untitled")), _persistent(std::make_unique<Scene>("DontDestroyOnLoad")) {}

World& World::Get() {
    if (!s_world) s_world = new World();
    return *s_world;
}

// Returns without creating a world if none exists. Frame hooks and the hook id counter are left
// alone, so services stay hooked in after a reset.
void World::Reset() {
    if (!s_world) return;
    World& w = *s_world;
    w._pendingScene.reset();
    w._pendingSceneName.clear();
    w._destroyQueue.clear();
    for (Scene* s : {w._active.get(), w._persistent.get()})
        while (!s->roots().empty()) w.DestroyGameObjectNow(s->roots().back());
    // Cleared after the objects are gone, so routines started by their last callbacks are dropped
    // too.
    w._routines.Clear();
    w._behaviours.clear();
    for (auto& l : w._phaseLists) l.clear();
    for (auto& r : w._phaseRunnable) r.clear();
    w._pendingStarts.clear();
    w._batchObjects.clear();
    w._batchDepth = 0;
    w._quitRequested = false;
    w._active = std::make_unique<Scene>("Untitled");
    w._persistent = std::make_unique<Scene>("DontDestroyOnLoad");
    ++w._sceneLoadCount;
    Scene::HierarchyChanged();
    Destroying().clear();
}

std::vector<Scene*> World::loadedScenes() { return {_active.get(), _persistent.get()}; }

// Counts the non-null entries, because unregistered behaviours leave null slots until Compact
// runs.
std::size_t World::behaviourCount() const {
    return static_cast<std::size_t>(std::count_if(_behaviours.begin(), _behaviours.end(), [](auto* b) { return b != nullptr; }));
}

// ---- creation ----------------------------------------------------------

GameObject* World::CreateObject(std::string name, Scene* scene) {
    // A null scene means the active one. While a scene is being built that is still the old scene,
    // so builders have to pass theirs.
    if (!scene) scene = _active.get();
    auto go = std::unique_ptr<GameObject>(new GameObject());
    GameObject* raw = go.get();
    raw->Object::SetName(std::move(name));
    scene->Adopt(std::move(go));
    scene->_roots.push_back(raw); // new, so not listed yet (AddRoot would search for it)
    Scene::HierarchyChanged();
    auto t = std::make_unique<Transform>();
    raw->_transform = t.get();
    // The transform is attached by hand, without OnComponentAdded. That call does nothing for
    // components that are not behaviours, so no lifecycle step is missed.
    t->_gameObject = raw;
    t->Object::SetName(raw->name());
    raw->_components.push_back(std::move(t));
    if (_batchDepth > 0) _batchObjects.push_back(raw);
    return raw;
}

void World::BeginBatch() { ++_batchDepth; }

void World::EndBatch() {
    // An unmatched call is ignored. Batches nest: after two BeginBatch calls the first EndBatch
    // only lowers the depth to 1, and the second wakes everything collected.
    if (_batchDepth == 0) return;
    if (--_batchDepth > 0) return;
    std::vector<GameObject*> objects;
    // The list is emptied before anything wakes, so a batch opened inside an Awake collects into a
    // fresh list.
    objects.swap(_batchObjects);
    std::vector<Ref<GameObject>> live;
    // Objects that are inactive now are dropped from the list. OnActiveChanged wakes them when
    // they are first activated.
    for (GameObject* go : objects)
        if (go->activeInHierarchy()) live.emplace_back(go);
    std::vector<GameObject*> raw;
    for (auto& r : live)
        if (r) raw.push_back(r.get());
    AwakeAndEnable(raw);
}

// A slot is the behaviour's index in a list: with five entries present, the next one gets slot 5.
// It starts as not runnable in all three phases, and UpdateRunnable raises the flags once it has
// started.
void World::RegisterBehaviour(Behaviour* b) {
    b->_slot = static_cast<int>(_behaviours.size());
    _behaviours.push_back(b);
    for (int i = 0; i < 3; ++i) {
        b->_phaseSlots[i] = static_cast<int>(_phaseLists[i].size());
        _phaseLists[i].push_back(b);
        _phaseRunnable[i].push_back(0);
    }
}

void World::UnregisterBehaviour(Behaviour* b) {
    if (b->_slot >= 0 && static_cast<std::size_t>(b->_slot) < _behaviours.size() && _behaviours[b->_slot] == b) {
        // The entry is blanked rather than erased, because erasing would shift the later ones and
        // break both their stored slots and any pass now walking the list.
        _behaviours[b->_slot] = nullptr;
        _needsCompact = true;
    }
    b->_slot = -1;
    for (int i = 0; i < 3; ++i) {
        int slot = b->_phaseSlots[i];
        if (slot >= 0 && static_cast<std::size_t>(slot) < _phaseLists[i].size() && _phaseLists[i][slot] == b) {
            _phaseLists[i][slot] = nullptr;
            _phaseRunnable[i][slot] = 0;
        }
        b->_phaseSlots[i] = -1;
    }
    b->_runnable = false;
    if (b->_pendingStart) {
        // Only a waiting behaviour is listed, and unloads remove the newest first:
        // search from the end and drop the cleared tail, so that unloading a
        // scene that never ran a frame stays linear.
        auto it = std::find(_pendingStarts.rbegin(), _pendingStarts.rend(), b);
        if (it != _pendingStarts.rend()) *it = nullptr;
        while (!_pendingStarts.empty() && !_pendingStarts.back()) _pendingStarts.pop_back();
    }
}

void World::OnComponentAdded(Component* c) {
    // Only behaviours have a lifecycle to run; other components need nothing here.
    auto* b = dynamic_cast<Behaviour*>(c);
    if (!b) return;
    RegisterBehaviour(b);
    GameObject* go = c->gameObject();
    if (_batchDepth > 0) {
        // The object being built is almost always the newest of the batch.
        if (std::find(_batchObjects.rbegin(), _batchObjects.rend(), go) == _batchObjects.rend()) _batchObjects.push_back(go);
        return;
    }
    if (!go->activeInHierarchy()) return;
    Ref<Behaviour> ref(b);
    // Awake runs even when the behaviour is disabled; only OnEnable depends on the enabled flag.
    // Setting _awoken first lets the behaviour enable itself from within Awake, which goes through
    // OnEnabledChanged.
    b->_awoken = true;
    InvokeGuarded(b, "Awake", &Behaviour::Awake);
    // Awake may have destroyed the behaviour, disabled it or deactivated its object, so all of
    // this is tested again. The _enabledCalled test prevents a second OnEnable if Awake already
    // triggered one.
    if (ref && b->_enabled && go->activeInHierarchy() && !b->_enabledCalled) {
        b->_enabledCalled = true;
        InvokeGuarded(b, "OnEnable", &Behaviour::OnEnable);
        // Start is only queued here. _pendingStart keeps a behaviour from being listed twice if it
        // is disabled and enabled again before the next RunStarts.
        if (ref && !b->_started && !b->_pendingStart) {
            b->_pendingStart = true;
            _pendingStarts.push_back(b);
        }
    }
    if (ref) UpdateRunnable(b);
}

// ---- lifecycle ------------------------------------------------------------

void World::InvokeGuarded(Behaviour* b, const char* what, void (Behaviour::*fn)()) {
    // Exceptions stop here and are logged, so one failing callback does not keep the remaining
    // behaviours from getting theirs.
    try {
        (b->*fn)();
    } catch (const std::exception& e) {
        LogCallbackError(b, what, e.what());
    } catch (...) {
        LogCallbackError(b, what, "unknown exception");
    }
}

// Folds all conditions for per-frame calls into one flag and copies it to each phase list, which
// is all Dispatch reads. It has to be called again whenever one of the conditions changes.
// Requiring _started is what keeps Update from running before Start.
void World::UpdateRunnable(Behaviour* b) {
    b->_runnable = b->_started && b->_enabled && b->gameObject() && b->gameObject()->activeInHierarchy() &&
                   !b->IsDestroyed();
    for (int i = 0; i < 3; ++i)
        if (int slot = b->_phaseSlots[i]; slot >= 0) _phaseRunnable[i][slot] = b->_runnable;
}

// The behaviour stays in _behaviours and in its other phases. With its slot at -1, later
// UpdateRunnable and Disable calls skip this phase.
void World::LeavePhase(Behaviour* b, int phase) {
    int slot = b->_phaseSlots[phase];
    if (slot < 0 || _phaseLists[phase][slot] != b) return;
    _phaseLists[phase][slot] = nullptr;
    _phaseRunnable[phase][slot] = 0;
    b->_phaseSlots[phase] = -1;
    _needsCompact = true;
}

void World::AwakeAndEnable(const std::vector<GameObject*>& objects) {
    // Every awake first, then every on-enable, in the objects' order.
    std::vector<Ref<Behaviour>> behaviours;
    // All behaviours are gathered as Refs before the first callback, since an Awake may destroy
    // others or change the component lists being walked here.
    for (GameObject* go : objects)
        for (auto& c : go->_components)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) behaviours.emplace_back(b);
    for (auto& r : behaviours) {
        Behaviour* b = r.get();
        // Objects already awake are skipped, so reactivating one repeats OnEnable but not Awake.
        // Activity is read again each time, because an earlier Awake may have switched this object
        // off.
        if (!b || b->_awoken || !b->gameObject()->activeInHierarchy()) continue;
        b->_awoken = true;
        InvokeGuarded(b, "Awake", &Behaviour::Awake);
    }
    for (auto& r : behaviours) {
        Behaviour* b = r.get();
        if (!b || !b->_awoken || !b->_enabled || b->_enabledCalled || !b->gameObject()->activeInHierarchy()) continue;
        b->_enabledCalled = true;
        InvokeGuarded(b, "OnEnable", &Behaviour::OnEnable);
        if (r && !b->_started && !b->_pendingStart) {
            b->_pendingStart = true;
            _pendingStarts.push_back(b);
        }
    }
    // The flags are refreshed last, when all callbacks have had their say. A behaviour that has
    // never started remains not runnable until RunStarts.
    for (auto& r : behaviours)
        if (r) UpdateRunnable(r.get());
}

void World::Disable(Behaviour* b) {
    // The per-phase flags are what the passes read: clear them with the
    // behaviour's own, whether or not it had been enabled.
    b->_runnable = false;
    for (int i = 0; i < 3; ++i)
        if (int slot = b->_phaseSlots[i]; slot >= 0) _phaseRunnable[i][slot] = 0;
    // OnDisable is paired with OnEnable: a behaviour that never got the one does not get the
    // other. The flag is cleared before the call, so a nested Disable does not repeat it.
    if (!b->_enabledCalled) return;
    b->_enabledCalled = false;
    InvokeGuarded(b, "OnDisable", &Behaviour::OnDisable);
}

void World::OnEnabledChanged(Behaviour* b) {
    GameObject* go = b->gameObject();
    if (!go || b->IsDestroyed()) return;
    if (_batchDepth > 0 && !b->_awoken) return;
    // On an inactive object a change of the enabled flag has no effect yet. AwakeAndEnable reads
    // the flag when the object becomes active.
    if (!go->activeInHierarchy()) return;
    if (b->_enabled) {
        // A behaviour that has not woken must not see OnEnable before Awake; the pass that wakes
        // it will enable it as well.
        if (!b->_awoken) return;
        if (!b->_enabledCalled) {
            Ref<Behaviour> ref(b);
            b->_enabledCalled = true;
            InvokeGuarded(b, "OnEnable", &Behaviour::OnEnable);
            if (ref && !b->_started && !b->_pendingStart) {
                b->_pendingStart = true;
                _pendingStarts.push_back(b);
            }
        }
    } else {
        Disable(b);
    }
    UpdateRunnable(b);
}

void World::RefreshHierarchy(GameObject* go, bool parentActive, std::vector<GameObject*>& becameActive,
                             std::vector<GameObject*>& becameInactive) {
    bool now = parentActive && go->_activeSelf;
    // An object whose effective state is unchanged ends the descent, since nothing below it can
    // change either. Deactivating a parent, for example, skips a child that was already switched
    // off together with its whole subtree.
    if (now == go->_activeInHierarchy) return;
    go->_activeInHierarchy = now;
    (now ? becameActive : becameInactive).push_back(go);
    // Parents are listed before their children, and that is the order in which the callbacks later
    // run. No callback runs during this walk, so all flags of the subtree are final before the
    // first one does.
    for (Transform* child : go->_transform->_children) RefreshHierarchy(child->gameObject(), now, becameActive, becameInactive);
}

void World::OnActiveChanged(GameObject* go) {
    bool parentActive = !go->_transform->_parent || go->_transform->_parent->gameObject()->_activeInHierarchy;
    std::vector<GameObject*> on, off;
    RefreshHierarchy(go, parentActive, on, off);
    for (GameObject* g : off) {
        // The component pointers are copied first, because an OnDisable that adds a component
        // could reallocate the vector being walked.
        for (auto& c : std::vector<Component*>([&] {
                 std::vector<Component*> v;
                 for (auto& p : g->_components) v.push_back(p.get());
                 return v;
             }())) {
            auto* b = dynamic_cast<Behaviour*>(c);
            if (!b) continue;
            // Deactivation stops the routines of the object's behaviours.
            _routines.StopOwnedBy(b);
            Disable(b);
        }
    }
    if (on.empty()) return;
    if (_batchDepth > 0) {
        // Objects created in this batch are listed already, so the search avoids entering them
        // twice.
        for (GameObject* g : on)
            if (std::find(_batchObjects.begin(), _batchObjects.end(), g) == _batchObjects.end()) _batchObjects.push_back(g);
        return;
    }
    AwakeAndEnable(on);
}

void World::RunStarts() {
    // Loops until the queue stays empty, so a behaviour created inside a Start is itself started
    // in the same call, before the pass that follows.
    while (!_pendingStarts.empty()) {
        std::vector<Behaviour*> batch;
        batch.swap(_pendingStarts);
        std::vector<Ref<Behaviour>> refs(batch.begin(), batch.end());
        for (auto& r : refs) {
            Behaviour* b = r.get();
            if (!b) continue;
            b->_pendingStart = false;
            // A behaviour that is inactive by now loses its place in the queue without being
            // started. Its next OnEnable queues it again.
            if (b->_started || !b->isActiveAndEnabled()) continue;
            b->_started = true;
            InvokeGuarded(b, "Start", &Behaviour::Start);
            if (r) UpdateRunnable(b);
        }
    }
}

template <int List>
void World::Dispatch(const char* what) {
    // The lists can grow during a pass but do not shrink until Compact, so indices below n stay
    // valid.
    const std::size_t n = _phaseLists[List].size(); // behaviours added during the pass wait for the next one
    for (std::size_t i = 0; i < n; ++i) {
        // The flag alone decides. Each place that blanks an entry also clears its flag, so a null
        // pointer is not reached, and a behaviour disabled earlier in this pass is skipped.
        if (!_phaseRunnable[List][i]) continue;
        Behaviour* b = _phaseLists[List][i];
        try {
            if constexpr (List == 0) b->FixedUpdate();
            else if constexpr (List == 1) b->Update();
            else b->LateUpdate();
        } catch (const std::exception& e) {
            LogCallbackError(b, what, e.what());
        } catch (...) {
            LogCallbackError(b, what, "unknown exception");
        }
    }
}

// ---- frame ----------------------------------------------------------------

int World::AddHook(FramePhase phase, std::function<void()> hook) {
    int id = _nextHookId++;
    _hooks.push_back({id, phase, std::move(hook)});
    return id;
}

void World::RemoveHook(int id) { std::erase_if(_hooks, [&](const Hook& h) { return h.id == id; }); }

void World::RunHooks(FramePhase phase) {
    // The size is read on each turn, so a hook added during the pass runs in it too if it belongs
    // to the same phase.
    for (std::size_t i = 0; i < _hooks.size(); ++i) {
        if (_hooks[i].phase != phase) continue;
        auto fn = _hooks[i].fn; // a hook may add or remove hooks
        try {
            fn();
        } catch (const std::exception& e) {
            Log::Error(std::string("Exception in frame hook: ") + e.what());
        }
    }
}

void World::RunFrame(float unscaledDelta) {
    Time::BeginFrame(unscaledDelta);
    RunHooks(FramePhase::Input);
    const int steps = Time::FixedStepsForFrame();
    for (int i = 0; i < steps; ++i) {
        Time::BeginFixedStep();
        // Starts run before each fixed step, so something created in one step is started before
        // the next. A frame may have no fixed steps, hence the separate call before the updates.
        RunStarts();
        Dispatch<0>("FixedUpdate");
        RunHooks(FramePhase::FixedStep);
        Time::EndFixedStep();
    }
    RunStarts();
    RunHooks(FramePhase::PreUpdate);
    Dispatch<1>("Update");
    _routines.Tick();
    RunHooks(FramePhase::Animation);
    Dispatch<2>("LateUpdate");
    RunHooks(FramePhase::Render);
    RunHooks(FramePhase::PostRender);
    FlushDestroys();
    RunHooks(FramePhase::EndOfFrame);
    if (_pendingScene) {
        // The request is moved out before it runs, so one made while the new scene wakes is stored
        // as a new request and handled at the end of the next frame.
        auto build = std::move(_pendingScene);
        std::string name = std::move(_pendingSceneName);
        ChangeSceneNow(name, *build);
    }
    // Runs after all passes, because it moves entries and rewrites their slots.
    Compact();
}

void World::RunFrames(int count, float unscaledDelta) {
    for (int i = 0; i < count; ++i) RunFrame(unscaledDelta);
}

void World::Compact() {
    if (!_needsCompact) return;
    _needsCompact = false;
    std::erase(_behaviours, nullptr);
    for (std::size_t i = 0; i < _behaviours.size(); ++i) _behaviours[i]->_slot = static_cast<int>(i);
    for (int l = 0; l < 3; ++l) {
        auto& list = _phaseLists[l];
        auto& run = _phaseRunnable[l];
        std::size_t out = 0;
        // Live entries slide down in order. A list of A, null, B with flags 1, 0, 1 becomes A, B
        // with flags 1, 1, and B's slot changes from 2 to 1.
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (!list[i]) continue;
            list[out] = list[i];
            run[out] = run[i];
            list[out]->_phaseSlots[l] = static_cast<int>(out);
            ++out;
        }
        list.resize(out);
        run.resize(out);
    }
}

void World::ApplicationPause(bool paused) {
    // Walks by index because a callback may add behaviours and reallocate the vector.
    // InvokeGuarded only takes methods without arguments, so this loop has its own try block.
    for (std::size_t i = 0; i < _behaviours.size(); ++i) {
        Behaviour* b = _behaviours[i];
        if (!b || !b->isActiveAndEnabled()) continue;
        try {
            b->OnApplicationPause(paused);
        } catch (const std::exception& e) {
            LogCallbackError(b, "OnApplicationPause", e.what());
        }
    }
}

void World::ApplicationQuit() {
    for (std::size_t i = 0; i < _behaviours.size(); ++i)
        if (Behaviour* b = _behaviours[i]; b && b->isActiveAndEnabled()) InvokeGuarded(b, "OnApplicationQuit", &Behaviour::OnApplicationQuit);
}

// ---- destruction ------------------------------------------------------------

void World::Destroy(Object* obj, float delay) {
    if (!obj || obj->IsDestroyed()) return;
    // Stores the due time, with negative delays counting as zero. A delay of 0.5 requested at time
    // 2.0 is due at 2.5: a flush at 2.49 keeps it and one at 2.51 destroys it.
    _destroyQueue.emplace_back(Ref<Object>(obj), Time::timeAsDouble() + std::max(0.0f, delay));
}

void World::FlushDestroys() {
    // Callbacks may ask for further destroys, which the next round picks up in the same frame. The
    // limit of 64 rounds stops objects that keep spawning and destroying others; what is left
    // waits for the next frame.
    for (int guard = 0; guard < 64; ++guard) {
        const double now = Time::timeAsDouble();
        std::vector<Ref<Object>> due;
        std::vector<std::pair<Ref<Object>, double>> later;
        for (auto& [ref, when] : _destroyQueue) {
            if (!ref) continue;
            // The small tolerance lets a time that misses its mark only by rounding count as due.
            if (when <= now + 1e-9) due.push_back(ref);
            else later.emplace_back(ref, when);
        }
        // Put back before anything is destroyed, so requests made by callbacks are added to the
        // live queue.
        _destroyQueue = std::move(later);
        if (due.empty()) return;
        for (auto& r : due)
            if (r) DestroyImmediate(r.get());
    }
}

void World::DestroyImmediate(Object* obj) {
    if (!obj || obj->IsDestroyed() || Destroying().count(obj)) return;
    if (auto* go = dynamic_cast<GameObject*>(obj)) DestroyGameObjectNow(go);
    else if (auto* c = dynamic_cast<Component*>(obj)) {
        // An object holds a direct pointer to its transform and the hierarchy runs through it, so
        // it can only go together with the object.
        if (dynamic_cast<Transform*>(c)) {
            Log::Error("Cannot destroy the transform of '" + c->objectName() + "'; destroy the object instead", c);
            return;
        }
        DestroyComponentNow(c);
    } else {
        Log::Error("DestroyImmediate of an object that is neither an object nor a component");
    }
}

void World::DestroyComponentNow(Component* c) {
    Destroying().insert(c);
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        // Routines are stopped before the callbacks and once more after them, since OnDisable or
        // OnDestroy may start new ones.
        _routines.StopOwnedBy(b);
        Disable(b);
        // OnDestroy is owed only to behaviours that had their Awake.
        if (b->_awoken) InvokeGuarded(b, "OnDestroy", &Behaviour::OnDestroy);
        _routines.StopOwnedBy(b);
        UnregisterBehaviour(b);
    }
    GameObject* go = c->gameObject();
    auto& v = go->_components;
    auto it = std::find_if(v.begin(), v.end(), [&](auto& p) { return p.get() == c; });
    std::unique_ptr<Component> owned;
    if (it != v.end()) {
        // Ownership is taken out before the erase, so the component's destructor runs when the
        // object's list no longer contains it.
        owned = std::move(*it);
        v.erase(it);
    }
    Destroying().erase(c);
    // owned is freed here; its anchor dies in the destructor
}

void World::DestroyGameObjectNow(GameObject* go) {
    std::vector<GameObject*> subtree;
    go->ForEachInHierarchy([&](GameObject* g) { subtree.push_back(g); }, true);
    // The whole subtree is marked before any callback, so a DestroyImmediate on one of these
    // objects from a callback does nothing.
    for (GameObject* g : subtree) Destroying().insert(g);
    std::vector<Behaviour*> behaviours;
    for (GameObject* g : subtree)
        for (auto& c : g->_components)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) behaviours.push_back(b);
    // The steps run as separate passes over the subtree: all OnDisable calls, then all OnDestroy
    // calls, then unregistering. No object of the subtree is freed by this function until every
    // callback has run.
    for (Behaviour* b : behaviours) {
        _routines.StopOwnedBy(b);
        Disable(b);
    }
    for (Behaviour* b : behaviours)
        if (b->_awoken) InvokeGuarded(b, "OnDestroy", &Behaviour::OnDestroy);
    for (Behaviour* b : behaviours) {
        _routines.StopOwnedBy(b);
        UnregisterBehaviour(b);
    }
    // Detach the top from its parent; descendants go with their owner scene entries.
    go->_transform->DetachFromParent();
    std::erase(_batchObjects, go);
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        GameObject* g = *it;
        std::erase(_batchObjects, g);
        for (auto& c : g->_components) Destroying().insert(c.get());
        Scene* s = g->_scene;
        std::unique_ptr<GameObject> owned = s ? s->Release(g) : nullptr;
        // The marks are removed while the components still exist, and only then does the reset
        // free the object along with them.
        for (auto& c : g->_components) Destroying().erase(c.get());
        Destroying().erase(g);
        owned.reset();
    }
}

void World::MoveToScene(GameObject* go, Scene* target) {
    if (!target || go->_scene == target) return;
    std::vector<GameObject*> subtree;
    go->ForEachInHierarchy([&](GameObject* g) { subtree.push_back(g); }, true);
    // Each object is owned by its scene individually, not by its parent, so ownership has to be
    // handed over one object at a time.
    for (GameObject* g : subtree) {
        Scene* from = g->_scene;
        auto owned = from ? from->Release(g) : nullptr;
        if (owned) target->Adopt(std::move(owned));
    }
    if (!go->_transform->_parent) target->AddRoot(go);
}

void World::DontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    Transform* root = go->transform()->root();
    if (root != go->transform()) {
        Log::Warning("DontDestroyOnLoad only works for root objects; keeping the root of '" + go->name() + "'");
    }
    // The whole tree moves even when a descendant was passed, so that parent and child do not end
    // up in different scenes.
    MoveToScene(root->gameObject(), _persistent.get());
}

// ---- scenes -----------------------------------------------------------------

void World::RequestSceneChange(std::string name, std::function<bool(Scene&)> build) {
    _pendingSceneName = std::move(name);
    _pendingScene = std::make_unique<std::function<bool(Scene&)>>(std::move(build));
}

bool World::ChangeSceneNow(std::string name, const std::function<bool(Scene&)>& build) {
    // The new scene is built beside the old one, which is untouched if building fails. The builder
    // has to put its objects into the scene it is handed, as _active changes only after success.
    auto staging = std::make_unique<Scene>(name);
    BeginBatch();
    bool ok = false;
    try {
        ok = build(*staging);
    } catch (const std::exception& e) {
        Log::Error("Loading scene '" + name + "' failed: " + e.what());
        ok = false;
    }
    if (!ok) {
        // Nothing half-loaded stays behind: the new objects never woke.
        std::vector<GameObject*> created;
        created.swap(_batchObjects);
        // The depth is lowered directly instead of through EndBatch, which would wake the objects
        // about to be destroyed. As they never woke, they get no OnDestroy either.
        --_batchDepth;
        while (!staging->roots().empty()) DestroyGameObjectNow(staging->roots().back());
        for (auto& p : staging->_objects) (void)p;
        staging.reset();
        return false;
    }
    // Unload the old scene, then wake the new one.
    std::vector<GameObject*> keep;
    // The new objects are set aside during the unload, so that destroying each old object does not
    // search through all of them in _batchObjects.
    keep.swap(_batchObjects);
    while (!_active->roots().empty()) DestroyGameObjectNow(_active->roots().back());
    _active = std::move(staging);
    ++_sceneLoadCount; // before the new scene wakes, so its awakes look it up afresh
    Scene::HierarchyChanged();
    _batchObjects = std::move(keep);
    // Wakes the new scene only once it is the active one, so an Awake that asks for the active
    // scene finds its own. If this was called inside another batch, the waking waits for that
    // batch to end.
    EndBatch();
    return true;
}

} // namespace eng
