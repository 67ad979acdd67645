#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "content/scenes/PersistentObjects.h"
#include "match/PlayerName.h"
#include "platform/core/Engine.h"
#include "platform/prefs/PlayerPrefs.h"
#include "progression/UserDataManager.h"

namespace bumpfall {
namespace {

// The start-up's share of the profile and the items: the persistent components created in a fresh
// engine, the profile read from its store and every item look built.
void BM_PersistentObjects(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "bumpfall-bench-XXXXXX").string();
    const std::filesystem::path directory = mkdtemp(pattern.data()) != nullptr ? pattern : "bumpfall-bench";
    PlayerPrefs::Open(directory);
    {
        Engine engine;
        BuildPersistentObjects();
        UserDataManager::Instance->UpdateUserData("Bench", 120, 0.0, 500, "fr");  // a stored profile to read
    }
    for (auto _ : state) {
        state.PauseTiming();
        {
            Engine engine;
            PlayerName::SetNameDefault(PlayerName::kUnsetName);
            state.ResumeTiming();
            BuildPersistentObjects();
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    PlayerPrefs::Close();
    std::filesystem::remove_all(directory);
}
BENCHMARK(BM_PersistentObjects)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bumpfall
