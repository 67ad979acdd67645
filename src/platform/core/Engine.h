#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/EngineServices.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/FrameDispatch.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/MainThreadDispatcher.h"
#include "platform/core/Random.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Time.h"

namespace bumpfall {

// The whole engine state: objects, systems, clocks, random source, log, routines and the
// platform's services (Input, TweenEngine, the cloud clients... see EngineServices). Game code
// reaches it through Engine::Current() and the static facades built on it (Time, Random, Log,
// SceneManager, Input::Instance(), TestAdNetwork::GetInstance()...). Tests step it with
// StepFrame; the game runs it with Run.
//
// Several engines may live in one process, each stepped by one thread at a time. The current
// engine is per thread:
// - an engine is current on the thread that makes it from then on, and while it steps a frame
//   or is destroyed, on whatever thread that happens;
// - an EngineScope makes another one current for a while; engines made on one thread nest;
// - a thread with none of its own (a worker) sees the process's engine while exactly one exists.
class Engine {
public:
    Engine();
    // Destroys every object (persistent ones too) with OnDisable/OnDestroy, then the systems.
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* CurrentOrNull() {
        Engine* engine = threadCurrent;
        return engine != nullptr ? engine : onlyEngine.load(std::memory_order_acquire);
    }

    // A new active root object.
    GameObject* CreateGameObject(std::string name = "GameObject");
    void Destroy(GameObject* gameObject);
    void Destroy(Component* component);
    void DontDestroyOnLoad(GameObject* gameObject);
    int objectCount() const { return static_cast<int>(objects.size()); }

    template <class T, class... Args>
    T& AddSystem(Args&&... args);
    template <class T>
    T* GetSystem() const;

    // Plays one frame whose real duration was `unscaledDeltaSeconds`.
    void StepFrame(float unscaledDeltaSeconds);
    // Plays frames in real time until Quit, pacing them by Time::targetFrameRate().
    void Run();
    void Quit() { quitRequested = true; }
    bool isQuitRequested() const { return quitRequested; }
    bool isInFrame() const { return inFrame; }
    // True while objects are being destroyed (their OnDisable/OnDestroy are running).
    bool isDestroying() const { return destroyDepth > 0; }

    TimeState& time() { return timeState; }
    RandomSource& random() { return randomSource; }
    LogHub& log() { return logHub; }
    MainThreadDispatcher& dispatcher() { return *mainThreadDispatcher; }
    std::shared_ptr<MainThreadDispatcher> dispatcherShared() const { return mainThreadDispatcher; }
    RoutineScheduler& routines() { return routineScheduler; }
    // Memory for components and routine frames (main thread only).
    SmallObjectPool& smallObjectPool() { return smallObjects; }
    SceneLoader& scenes() { return sceneLoader; }
    // This engine's one T, made on first use (see EngineServices).
    template <class T>
    T& Service() {
        return services.Get<T>();
    }
    // This engine's object in `slot` (see EngineLocal).
    template <class T>
    T& Local(std::size_t slot, const T& initial) {
        return services.Get<T>(slot, initial);
    }

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend class ConstructionScope;
    friend class SceneLoader;
    friend class EngineScope;

    // Lifecycle (EngineLifecycle.cpp).
    bool CanAttachTo(const GameObject& gameObject) const { return !gameObject.beingDestroyed; }
    void OnAttached(Component& component);
    void OnEnabledChanged(Component& component);
    void RefreshActivation(GameObject& root);
    void OnReparented(GameObject& g);
    // Sets the destruction marks of the subtree's components from their objects' state.
    void MarkDoom(GameObject& g, bool doomed);
    void Wake(Component& component);
    void Disable(Component& component);
    void QueueStart(Component& component);
    void RunPendingStarts();
    void EndConstruction();
    void ProcessDestroyQueue();
    // Destroys the subtrees now, with OnDisable and OnDestroy, and frees them.
    void DestroyNow(const std::vector<GameObject*>& roots);
    void DestroyComponentsNow(const std::vector<Component*>& doomed);
    // Removes the components marked dying from the frame lists and the wake and start queues.
    void ForgetDying();
    // Destroys every object whose root is not persistent, then tells the systems.
    void UnloadSceneObjects();

    void RunPhase(std::uint8_t hook);
    // By index: a system's callback may add another system (they are often created on first use).
    template <class Call>
    void ForEachSystem(Call call) {
        for (size_t i = 0; i < systems.size(); ++i) {
            call(*systems[i]);
        }
    }

    // Keeps onlyEngine: the live engine while there is exactly one.
    void Register();
    void Unregister();

    static constinit inline thread_local Engine* threadCurrent = nullptr;
    static std::atomic<Engine*> onlyEngine;

    SmallObjectPool smallObjects;  // first member: outlives every component and routine frame
    TimeState timeState;
    RandomSource randomSource;
    std::shared_ptr<MainThreadDispatcher> mainThreadDispatcher;
    LogHub logHub;
    RoutineScheduler routineScheduler;
    FrameDispatch frameDispatch;
    SceneLoader sceneLoader{*this};
    EngineServices services;  // emptied by the destructor, after the objects and systems
    std::vector<std::unique_ptr<GameObject>> objects;
    std::vector<std::unique_ptr<EngineSystem>> systems;
    std::vector<Component*> pendingStart;
    std::vector<Component*> pendingWake;
    std::vector<GameObject*> activationScratch;
    std::vector<GameObject*> doomedObjects;
    std::vector<Component*> doomedComponents;
    std::vector<GameObject*> destroyRoots;
    std::vector<Component*> destroyComponents;
    std::vector<GameObject*> destroySubtree;
    int destroyDepth = 0;
    int constructionDepth = 0;
    bool inFrame = false;
    bool quitRequested = false;
    Engine* outerCurrent = nullptr;  // current on the making thread before this one
};

// Makes `engine` the calling thread's current engine until the scope ends.
class EngineScope {
public:
    explicit EngineScope(Engine& engine) : outer(Engine::threadCurrent) { Engine::threadCurrent = &engine; }
    ~EngineScope() { Engine::threadCurrent = outer; }
    EngineScope(const EngineScope&) = delete;
    EngineScope& operator=(const EngineScope&) = delete;

private:
    Engine* outer;
};

// Holds back Awake/OnEnable of the objects built while it lives, and runs them in creation order
// when it ends, as a loaded scene would: builders can add components and set their fields first.
// Scene builders run inside one automatically. Scopes nest.
class ConstructionScope {
public:
    explicit ConstructionScope(Engine& engine = Engine::Current()) : engine(engine) {
        ++engine.constructionDepth;
    }
    ~ConstructionScope() { engine.EndConstruction(); }
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;

private:
    Engine& engine;
};

template <class T, class... Args>
T& Engine::AddSystem(Args&&... args) {
    static_assert(std::is_base_of_v<EngineSystem, T>, "systems derive from EngineSystem");
    auto system = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *system;
    systems.push_back(std::move(system));
    return ref;
}

template <class T>
T* Engine::GetSystem() const {
    for (const auto& s : systems) {
        if (auto* match = dynamic_cast<T*>(s.get())) {
            return match;
        }
    }
    return nullptr;
}

}  // namespace bumpfall
