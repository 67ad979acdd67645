#include <benchmark/benchmark.h>

#include "flags/FlagAtlas.h"
#include "platform/render/RawImageFile.h"
#include "platform/render/Texture.h"

namespace bumpfall {
namespace {

// The flag atlas as the first CountryFlags of a run reads it: the raw file into a CPU texture.
void BM_ReadFlagAtlas(benchmark::State& state) {
    for (auto _ : state) {
        RgbaImage atlas = ReadRawRgba(kFlagAtlasPath, kFlagAtlasWidth, kFlagAtlasHeight);
        TextureDef def;
        def.width = atlas.width;
        def.height = atlas.height;
        def.pixels = std::move(atlas.pixels);
        benchmark::DoNotOptimize(Texture::Create(std::move(def)));
    }
}
BENCHMARK(BM_ReadFlagAtlas)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bumpfall
