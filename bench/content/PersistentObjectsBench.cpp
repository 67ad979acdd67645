#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "match/PlayerName.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PlayerPrefs.h"
#include "progression/UserDataManager.h"
#include "scenes/PersistentObjects.h"

namespace bumpfall {
namespace {

// The start-up's share of the profile and the items. The item looks are built once per process, so
// the first creation (reported as first_ms) is the cold start's cost; the timed loop is a creation in
// a fresh engine with the looks already built, the profile read from its store.
void BM_PersistentObjects(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "bumpfall-bench-XXXXXX").string();
    const std::filesystem::path directory = mkdtemp(pattern.data()) != nullptr ? pattern : "bumpfall-bench";
    static double firstMs =
        -1;  // the library calls this function several times; only its first build is cold
    {
        Engine engine;
        PlayerPrefs::Open(directory);
        const auto start = std::chrono::steady_clock::now();
        BuildPersistentObjects();
        if (firstMs < 0) {
            firstMs =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        }
        UserDataManager::Instance->UpdateUserData("Bench", 120, 0.0, 500, "fr");  // a stored profile to read
    }
    state.counters["first_ms"] = firstMs;
    for (auto _ : state) {
        state.PauseTiming();
        {
            Engine engine;
            PlayerPrefs::Open(directory);
            state.ResumeTiming();
            BuildPersistentObjects();
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    std::filesystem::remove_all(directory);
}
BENCHMARK(BM_PersistentObjects)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bumpfall
