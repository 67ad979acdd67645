#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "../AllocationCounter.h"
#include "platform/tween/TweenEngine.h"

namespace bumpfall {
namespace {

// Frames of an interface busy with tweens: endless yoyo fades and, every frame, a few short moves that end
// and are replaced (coins landing, buttons bouncing). Counters: ns_per_tween, allocs_per_frame.
void BM_TweenUpdate(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    TweenEngine engine;
    std::vector<float> values(static_cast<std::size_t>(count), 0.0f);
    for (int i = 0; i < count; ++i) {
        float* v = &values[static_cast<std::size_t>(i)];
        engine
            .To<float>([v] { return *v; }, [v](float x) { *v = x; }, 1.0f,
                       0.5f + 0.001f * static_cast<float>(i))
            .SetLoops(-1, LoopType::Yoyo);
    }
    float bounce = 0;
    auto addBounce = [&] {
        engine.NewSequence()
            .Append(engine.To<float>([&] { return bounce; }, [&](float x) { bounce = x; }, 1.1f, 0.05f))
            .Append(engine.To<float>([&] { return bounce; }, [&](float x) { bounce = x; }, 1.0f, 0.05f));
    };
    for (int i = 0; i < 120; ++i) {  // the pool's slots and lists reach their steady size
        addBounce();
        engine.Update(1.0f / 60, 1.0f / 60);
    }
    const std::uint64_t allocationsBefore = bench::AllocationCount();
    std::uint64_t frames = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        engine.Update(1.0f / 60, 1.0f / 60);
        ++frames;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["ns_per_tween"] = seconds * 1e9 / static_cast<double>(frames) / count;
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::AllocationCount() - allocationsBefore) / static_cast<double>(frames);
    benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_TweenUpdate)->Arg(1000);

}  // namespace
}  // namespace bumpfall
