#include <benchmark/benchmark.h>

#include <cstdint>

#include "AllocationCounter.h"
#include "MatchFloor.h"

namespace bumpfall::bench {
namespace {

// One iteration is one 60 Hz frame; a run spans many 50-frame mesh-update cycles, so the mean per
// iteration carries the rebuild amortised over 50 frames.
void RunFloor(benchmark::State& state, FloorGround ground) {
    MatchFloor floor(static_cast<int>(state.range(0)), ground);
    for (int i = 0; i < 200; ++i) {
        floor.Frame();
    }
    std::uint64_t allocationsBefore = AllocationCount();
    for (auto _ : state) {
        floor.Frame();
    }
    benchmark::DoNotOptimize(floor.Checksum());
    state.counters["allocs_per_frame"] =
        static_cast<double>(AllocationCount() - allocationsBefore) / static_cast<double>(state.iterations());
}
void BM_MatchFloor(benchmark::State& state) {
    RunFloor(state, FloorGround::Cylinder);
}
void BM_MatchFloorMeshGround(benchmark::State& state) {
    RunFloor(state, FloorGround::Mesh);
}

BENCHMARK(BM_MatchFloor)->Arg(12)->Arg(34)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();
BENCHMARK(BM_MatchFloorMeshGround)
    ->Arg(12)
    ->Arg(34)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();

}  // namespace
}  // namespace bumpfall::bench
