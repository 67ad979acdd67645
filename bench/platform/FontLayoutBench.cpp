#include <benchmark/benchmark.h>

#include <vector>

#include "platform/ui/Font.h"

namespace bumpfall {
namespace {

// A name tag's worth of text: 16 code points over Latin, Cyrillic, CJK and Arabic.
const char* const kMixedName = "Ana Жора 小猫 محمد";

void BM_MeasureMixedName(benchmark::State& state) {
    FontLibrary& fonts = FontLibrary::Instance();
    const std::vector<TextRun> runs = ParseTextRuns(kMixedName, {255, 255, 255, 255}, false);
    TextStyle style;
    style.pixelSize = 32;
    fonts.Measure(runs, style);  // fonts opened outside the timing
    for (auto _ : state) {
        benchmark::DoNotOptimize(fonts.Measure(runs, style));
    }
}
BENCHMARK(BM_MeasureMixedName);

void BM_RenderMixedName(benchmark::State& state) {
    FontLibrary& fonts = FontLibrary::Instance();
    const std::vector<TextRun> runs = ParseTextRuns(kMixedName, {255, 255, 255, 255}, false);
    TextStyle style;
    style.pixelSize = 32;
    style.outlineWidth = 2;
    fonts.Render(runs, style);
    for (auto _ : state) {
        benchmark::DoNotOptimize(fonts.Render(runs, style));
    }
}
BENCHMARK(BM_RenderMixedName);

}  // namespace
}  // namespace bumpfall
