#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "AllocationCounter.h"
#include "MatchFloor.h"
#include "lobby/UIManager.h"
#include "match/Infomation.h"
#include "match/PlayerBot.h"
#include "match/SceneController.h"
#include "match/UIEndGame.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/prefs/PlayerPrefs.h"
#include "scenes/MainScene.h"

namespace bumpfall::bench {
namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kWarmUpFrames = 300;
constexpr int kMeasuredFrames = 3000;  // 50 s of a match: the platform shrinks all the way through
constexpr int kFloorFrames = 2000;

// A headless main scene running a bot match with `enemies` enemies, past its start.
class RunningMatch {
public:
    explicit RunningMatch(int enemies) {
        dataDir = std::filesystem::temp_directory_path() / ("bumpfall-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dataDir);
        PlayerPrefs::Open(dataDir);
        PlayerPrefs::SetString("guide", "guided");
        Log::SetEnabled(false);
        Random::InitState(20261223);
        {
            ConstructionScope scope;
            scene = &BuildMainScene();
        }
        scene->playerInfor->gameObject().AddComponent<PlayerBot>();
        engine.StepFrame(kFrame);
        scene->PlayGame(enemies);
        for (int i = 0; i < kWarmUpFrames; ++i) {
            engine.StepFrame(kFrame);
        }
    }
    ~RunningMatch() {
        Log::SetEnabled(true);
        PlayerPrefs::Close();
        std::filesystem::remove_all(dataDir);
    }

    // One frame; its wall time in nanoseconds.
    double Frame() {
        const auto start = std::chrono::steady_clock::now();
        engine.StepFrame(kFrame);
        return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    }

    bool Ended() const { return scene->uiManager->uiEndGame->IsOpen(); }

private:
    std::filesystem::path dataDir;
    Engine engine;
    SceneController* scene = nullptr;
};

double Median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + static_cast<long>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

// One iteration is one 60 Hz frame of a running match: game logic, physics and navigation with its
// mesh updates landing from the worker. The floor of the same run gives the ratio.
void BM_MatchFrame(benchmark::State& state) {
    const int enemies = static_cast<int>(state.range(0));
    // The arena ground is a triangle mesh: the floor with a mesh ground is the like-for-like one.
    const double floorNs = MeasureMatchFloorNs(enemies, kFloorFrames, FloorGround::Mesh);
    RunningMatch match(enemies);
    std::vector<double> frames;
    frames.reserve(kMeasuredFrames);
    const std::uint64_t allocsBefore = AllocationCount();
    for (auto _ : state) {
        const double ns = match.Frame();
        frames.push_back(ns);
        state.SetIterationTime(ns * 1e-9);
    }
    const std::uint64_t allocs = AllocationCount() - allocsBefore;
    const double median = Median(frames);
    state.counters["median_frame_us"] = median / 1000;
    state.counters["max_frame_us"] = *std::max_element(frames.begin(), frames.end()) / 1000;
    state.counters["floor_us"] = floorNs / 1000;
    state.counters["ratio_to_floor"] = median / floorNs;
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames.size());
    state.counters["ended"] = match.Ended() ? 1 : 0;
}
BENCHMARK(BM_MatchFrame)
    ->Arg(12)
    ->Arg(34)
    ->Iterations(kMeasuredFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bumpfall::bench
