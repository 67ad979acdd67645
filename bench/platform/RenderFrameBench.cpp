#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "match/SceneController.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/InterfaceSetup.h"
#include "scenes/MainScene.h"

namespace bumpfall {
namespace {

// CPU time of every thread of the process (Mesa's rasterizer threads included), in milliseconds.
double ProcessCpuMilliseconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

double PeakRssMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Whole frames of a running match with `enemies` enemies in the game's main scene, HUD and effects
// included, drawn at 540x960 on the machine's GL and waited for, swap included.
void BM_RenderFrame(benchmark::State& state) {
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("no display: run under Xvfb");
        return;
    }
    std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("bumpfall-render-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(data);
    {
        Engine engine;
        PlayerPrefs::Open(data);
        WindowDef def;
        def.vsync = false;
        RenderSystem* render = RenderSystem::Open(engine, def);
        if (render == nullptr) {
            state.SkipWithError("no GL context");
        } else {
            InstallInterface(engine, render);
            Random::InitState(7);
            SceneController* scene = nullptr;
            {
                ConstructionScope building;
                scene = &BuildMainScene();
            }
            engine.StepFrame(1.0f / 60.0f);
            scene->isGuide = false;  // a match, not the first-play tutorial
            scene->PlayGame(static_cast<int>(state.range(0)));
            for (int i = 0; i < 120; ++i) {  // past the one-second start, fighters under way
                engine.StepFrame(1.0f / 60.0f);
            }
            render->WaitForGpu();
            std::vector<double> frames;
            double cpuStart = ProcessCpuMilliseconds();
            for (auto _ : state) {
                auto start = std::chrono::steady_clock::now();
                engine.StepFrame(1.0f / 60.0f);
                render->WaitForGpu();
                frames.push_back(
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                        .count());
            }
            double cpu = ProcessCpuMilliseconds() - cpuStart;
            std::sort(frames.begin(), frames.end());
            state.counters["ms_per_frame"] = frames.empty() ? 0.0 : frames[frames.size() / 2];
            // All threads' CPU per frame: the work itself, less sensitive than wall time to a busy machine.
            state.counters["cpu_ms_per_frame"] =
                frames.empty() ? 0.0 : cpu / static_cast<double>(frames.size());
            state.counters["draw_calls"] = render->Stats().drawCalls;
            state.counters["triangles"] = render->Stats().triangles;
            state.counters["peak_rss_mb"] = PeakRssMegabytes();
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
}

BENCHMARK(BM_RenderFrame)->Arg(34)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
}  // namespace bumpfall
