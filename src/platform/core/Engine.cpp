/*
 * Builds an engine, plays its frames and tears it down. A frame advances the clock, drains the
 * dispatcher, runs the fixed steps, then Update, routines and LateUpdate, and renders in stages
 * with OnGUI before the last one. Destroy requests are carried out twice per frame, before
 * rendering and after it, and scene loading waits until the frame is over. Live engines are kept
 * in a locked list, from which the lone engine, if there is one, is published for threads that
 * have none of their own.
 */
#include "platform/core/Engine.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <thread>

namespace bumpfall {

std::atomic<Engine*> Engine::onlyEngine{nullptr};

namespace {

std::mutex liveEnginesMutex;
std::vector<Engine*> liveEngines;

}  // namespace

Engine::Engine()
    : randomSource(std::random_device{}()),
      mainThreadDispatcher(std::make_shared<MainThreadDispatcher>()),
      logHub(*mainThreadDispatcher, std::this_thread::get_id()),
      outerCurrent(threadCurrent) {
    threadCurrent = this;
    Register();
}

void Engine::Register() {
    std::lock_guard<std::mutex> lock(liveEnginesMutex);
    liveEngines.push_back(this);
    // Recomputed under the lock on each change: a second engine resets the pointer to null, and
    // dropping back to one publishes the survivor. Readers load the atomic without taking the
    // lock.
    onlyEngine.store(liveEngines.size() == 1 ? liveEngines.front() : nullptr, std::memory_order_release);
}

void Engine::Unregister() {
    std::lock_guard<std::mutex> lock(liveEnginesMutex);
    std::erase(liveEngines, this);
    onlyEngine.store(liveEngines.size() == 1 ? liveEngines.front() : nullptr, std::memory_order_release);
}

Engine::~Engine() {
    // Destroyed where it was made, the making thread's earlier engine is current again after.
    Engine* const after = threadCurrent == this ? outerCurrent : threadCurrent;
    // OnDisable, OnDestroy and system destructors that call Current() must reach this engine, even
    // on another thread.
    threadCurrent = this;
    std::vector<GameObject*> roots;
    for (const auto& object : objects) {
        // Roots are enough, since DestroyNow collects their subtrees itself.
        if (!object->transform().parent() && !object->beingDestroyed) {
            roots.push_back(object.get());
        }
    }
    DestroyNow(roots);
    while (!systems.empty()) {
        // Last added goes first, so a system is destroyed before those added ahead of it.
        systems.pop_back();
    }
    services.Clear();
    Unregister();
    threadCurrent = after;
}

Engine& Engine::Current() {
    Engine* engine = CurrentOrNull();
    if (!engine) {
        std::fputs("bumpfall: the engine was used before it was created\n", stderr);
        std::abort();
    }
    return *engine;
}

GameObject* Engine::CreateGameObject(std::string name) {
    objects.push_back(std::unique_ptr<GameObject>(new GameObject(*this, std::move(name))));
    return objects.back().get();
}

void Engine::RunPhase(std::uint8_t hook) {
    // Runs before each phase, so a component enabled during Update gets Start before its first
    // LateUpdate.
    RunPendingStarts();
    frameDispatch.Run(hook);
}

void Engine::StepFrame(float unscaledDeltaSeconds) {
    EngineScope scope(*this);
    inFrame = true;
    timeState.BeginFrame(unscaledDeltaSeconds);
    mainThreadDispatcher->Drain();
    ForEachSystem([&](EngineSystem& s) { s.OnFrameStart(); });

    // Fixed steps catch the fixed clock up with game time (at most maximumDeltaTime per frame).
    const double step = timeState.fixedDeltaTime;
    // With step 0.02, fixedTime 0.10 and time 0.15, this runs twice and stops at 0.14, leaving the
    // rest for later frames. The 1e-9 absorbs rounding, and a zero step skips the loop instead of
    // hanging it.
    while (step > 0.0 && timeState.fixedTime + step <= timeState.time + 1e-9) {
        timeState.fixedTime += step;
        timeState.inFixedStep = true;
        RunPhase(kHookFixedUpdate);
        ForEachSystem([&](EngineSystem& s) { s.OnFixedStep(timeState.fixedDeltaTime); });
        timeState.inFixedStep = false;
    }

    RunPhase(kHookUpdate);
    routineScheduler.ResumeDue(timeState);
    ForEachSystem([&](EngineSystem& s) { s.OnBeforeLateUpdate(); });
    RunPhase(kHookLateUpdate);
    ForEachSystem([&](EngineSystem& s) { s.OnAfterLateUpdate(); });
    ProcessDestroyQueue();

    for (RenderStage stage : {RenderStage::World, RenderStage::Interface, RenderStage::OverlayBegin}) {
        ForEachSystem([&](EngineSystem& s) { s.OnRender(stage); });
    }
    RunPhase(kHookOnGUI);
    ForEachSystem([&](EngineSystem& s) { s.OnRender(RenderStage::OverlayEnd); });
    ProcessDestroyQueue();
    inFrame = false;
    sceneLoader.ProcessEndOfFrame();
}

void Engine::Run() {
    using Clock = std::chrono::steady_clock;
    Clock::time_point last = Clock::now();
    float delta = 0.0f;
    while (!quitRequested) {
        const Clock::time_point frameStart = Clock::now();
        StepFrame(delta);
        if (timeState.targetFrameRate > 0) {
            const auto budget = std::chrono::duration<double>(1.0 / timeState.targetFrameRate);
            // The deadline counts from the frame's start, so at 50 frames per second a 5 ms frame
            // sleeps about 15 ms and an overlong one not at all.
            std::this_thread::sleep_until(frameStart + std::chrono::duration_cast<Clock::duration>(budget));
        }
        const Clock::time_point now = Clock::now();
        delta = std::chrono::duration<float>(now - last).count();
        last = now;
    }
}

}  // namespace bumpfall
