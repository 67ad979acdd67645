#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "AllocationCounter.h"
#include "platform/core/Engine.h"

namespace bumpfall {
namespace {

constexpr int kObjects = 2000;
constexpr int kComponentsPerObject = 3;
constexpr float kFrame = 0.02f;  // one fixed step per frame

// Trivial per-hook work, kept observable so the calls are not optimised away.
template <int Flavour>
struct Busy : Component {
    float value = static_cast<float>(Flavour);
    void FixedUpdate() override { value += 0.5f; }
    void Update() override { value *= 0.999f; }
    void LateUpdate() override { benchmark::DoNotOptimize(value); }
};

void BM_FrameDispatch(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < kObjects; ++i) {
        GameObject* go = GameObject::Create("busy");
        go->AddComponent<Busy<0>>();
        go->AddComponent<Busy<1>>();
        go->AddComponent<Busy<2>>();
    }
    for (int i = 0; i < 10; ++i) {  // Start calls and list building happen here
        engine.StepFrame(kFrame);
    }

    const std::uint64_t allocationsBefore = bench::AllocationCount();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        engine.StepFrame(kFrame);
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;
    const std::uint64_t allocations = bench::AllocationCount() - allocationsBefore;

    const auto frames = static_cast<double>(state.iterations());
    const double ns = std::chrono::duration<double, std::nano>(elapsed).count();
    state.counters["ns_per_component"] = ns / frames / (kObjects * kComponentsPerObject);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
}

BENCHMARK(BM_FrameDispatch)->Unit(benchmark::kMicrosecond);

// What a pooled match does all the time: objects hidden and shown again, and short delayed calls
// (self-hiding effects). Reports the heap allocations per frame once the pools are warm.
struct Blinker : Component {
    int shown = 0;
    void OnEnable() override {
        StartRoutine(DelayedCall([this] { ++shown; }, 0.05f));
    }
};

void BM_ActivationChurn(benchmark::State& state) {
    constexpr int kBlinkers = 200;
    Engine engine;
    std::vector<GameObject*> blinkers;
    for (int i = 0; i < kBlinkers; ++i) {
        blinkers.push_back(GameObject::Create("blinker"));
        blinkers.back()->AddComponent<Blinker>();
    }
    int frame = 0;
    auto step = [&] {
        // A tenth of the objects flip each frame, so every call is cancelled or runs in turn.
        for (int i = frame % 10; i < kBlinkers; i += 10) {
            blinkers[i]->SetActive(!blinkers[i]->activeSelf());
        }
        engine.StepFrame(kFrame);
        ++frame;
    };
    for (int i = 0; i < 100; ++i) {
        step();
    }
    const std::uint64_t allocationsBefore = bench::AllocationCount();
    for (auto _ : state) {
        step();
    }
    state.counters["allocs_per_frame"] = static_cast<double>(bench::AllocationCount() - allocationsBefore) /
                                         static_cast<double>(state.iterations());
}

BENCHMARK(BM_ActivationChurn)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bumpfall
