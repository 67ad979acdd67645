#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/navigation/NavMeshBuilder.h"

namespace bumpfall {
namespace {

// A closed cylinder as a map's ground: 32 sides, one unit thick, top at y = 0.
NavMeshGeometry Platform(float diameter) {
    constexpr int kSides = 32;
    NavMeshGeometry g;
    for (int i = 0; i < kSides; ++i) {
        float a = 6.28318531f * static_cast<float>(i) / kSides;
        float x = 0.5f * diameter * std::cos(a), z = 0.5f * diameter * std::sin(a);
        g.vertices.push_back({x, 0.0f, z});
        g.vertices.push_back({x, -1.0f, z});
    }
    for (int i = 0; i < kSides; ++i) {
        int a = 2 * i, b = 2 * ((i + 1) % kSides);
        if (i > 0 && i + 1 < kSides) {
            g.indices.insert(g.indices.end(), {0, b, a, 1, a + 1, b + 1});
        }
        g.indices.insert(g.indices.end(), {a, b, a + 1, b, b + 1, a + 1});
    }
    return g;
}

// One full rebuild of a platform `range(0)` units across at the default settings.
void BM_NavMeshBuild(benchmark::State& state) {
    NavMeshGeometry geometry = Platform(static_cast<float>(state.range(0)));
    NavMeshBuilder builder;
    for (auto _ : state) {
        NavMeshPtr mesh = builder.Build(geometry);
        benchmark::DoNotOptimize(mesh.get());
    }
}
BENCHMARK(BM_NavMeshBuild)->Arg(20)->Arg(30)->Arg(45)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace bumpfall
