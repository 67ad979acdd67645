#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace bumpfall {
namespace {

namespace fs = std::filesystem;

// The "startup: NAME X ms" lines of one `bumpfall --startup-report` run, by name.
std::map<std::string, double> RunOnce(const std::string& arguments) {
    std::map<std::string, double> figures;
    const std::string command =
        std::string(BUMPFALL_BINARY) + " --startup-report " + arguments + " 2>/dev/null";
    FILE* out = popen(command.c_str(), "r");
    if (out == nullptr) {
        return figures;
    }
    char line[512];
    while (std::fgets(line, sizeof line, out) != nullptr) {
        std::string text(line);
        const std::string prefix = "startup: ";
        const auto ms = text.rfind(" ms");
        const auto number = text.rfind(' ', ms == std::string::npos ? 0 : ms - 1);
        if (text.rfind(prefix, 0) != 0 || ms == std::string::npos || number == std::string::npos) {
            continue;
        }
        std::string name = text.substr(prefix.size(), number - prefix.size());
        name.erase(0, name.find_first_not_of(' '));
        std::replace(name.begin(), name.end(), ' ', '_');
        figures[name] = std::strtod(text.c_str() + number + 1, nullptr);
    }
    pclose(out);
    return figures;
}

double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Whole runs of the game from process start: the first frame out and the main scene's build, and
// the pieces of the first (medians over the iterations). Arg 0: headless; 1: a window with an empty
// program cache (each run in a fresh data directory); 2: a window with the cache filled by a run
// before. A window needs a display (Xvfb).
void BM_ColdStart(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    if (mode > 0 && std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("no display: run under Xvfb");
        return;
    }
    const fs::path base = fs::temp_directory_path() / ("bumpfall-cold-start-" + std::to_string(::getpid()));
    // The main scene is built 2 s into the loading screen; a windowed run plays in real time.
    const std::string frames = mode == 0 ? " --headless --frames 150" : " --frames 150";
    const fs::path warmDir = base / "warm";
    if (mode == 2) {
        RunOnce(frames + " --data-dir " + warmDir.string());
    }
    std::map<std::string, std::vector<double>> samples;
    int run = 0;
    for (auto _ : state) {
        const fs::path dir = mode == 2 ? warmDir : base / std::to_string(run++);
        for (const auto& [name, ms] : RunOnce(frames + " --data-dir " + dir.string())) {
            samples[name].push_back(ms);
        }
    }
    for (const auto& [name, values] : samples) {
        state.counters[name] = Median(values);
    }
    if (samples.empty()) {
        state.SkipWithError("no start-up report");
    }
    std::error_code ignored;
    fs::remove_all(base, ignored);
}

BENCHMARK(BM_ColdStart)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(7);

}  // namespace
}  // namespace bumpfall
