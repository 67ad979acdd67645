#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/prefs/PreferenceStore.h"

namespace bumpfall {
namespace {

// A store in a fresh temporary directory, removed afterwards.
class ScratchStore {
public:
    ScratchStore() {
        std::string pattern = (std::filesystem::temp_directory_path() / "bumpfall-bench-XXXXXX").string();
        directory = mkdtemp(pattern.data()) != nullptr ? pattern : "bumpfall-bench";
        store.emplace(directory / "prefs.db");
    }
    ~ScratchStore() {
        store.reset();
        std::filesystem::remove_all(directory);
    }
    PreferenceStore& operator*() { return *store; }

private:
    std::filesystem::path directory;
    std::optional<PreferenceStore> store;
};

// One committed write, as the game does when a setting or a counter changes.
void BM_PrefsSetInt(benchmark::State& state) {
    ScratchStore store;
    std::int32_t value = 0;
    for (auto _ : state) {
        (*store).SetInt("MATCH_COUNT", ++value);
    }
}
BENCHMARK(BM_PrefsSetInt);

// The profile save: about a kilobyte of JSON under one key.
void BM_PrefsSetProfileText(benchmark::State& state) {
    ScratchStore store;
    std::string profile(1024, 'p');
    for (auto _ : state) {
        ++profile[0];  // SQLite writes an unchanged value almost for free
        (*store).SetString("USER_DATA_KEY", profile);
    }
}
BENCHMARK(BM_PrefsSetProfileText);

void BM_PrefsGetInt(benchmark::State& state) {
    ScratchStore store;
    (*store).SetInt("SETTING_SFX_KEY", 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize((*store).GetInt("SETTING_SFX_KEY"));
    }
}
BENCHMARK(BM_PrefsGetInt);

}  // namespace
}  // namespace bumpfall
