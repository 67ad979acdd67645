#include <benchmark/benchmark.h>

#include <cstdint>

#include "sounds/GameSounds.h"
#include "sounds/MusicTracks.h"

namespace bumpfall {
namespace {

// What start-up pays: the ten effects, rendered and normalized.
void BM_BuildSoundEffects(benchmark::State& state) {
    double seconds = 0.0;
    for (auto _ : state) {
        const auto clips = BuildSoundEffectClips();
        seconds = 0.0;
        for (const auto& clip : clips) {
            seconds += clip->length();
        }
        benchmark::DoNotOptimize(clips.data());
    }
    state.counters["audio_seconds"] = seconds;
}
BENCHMARK(BM_BuildSoundEffects)->Unit(benchmark::kMillisecond);

// What the first play of a track pays, per song index.
void BM_RenderMusicTrack(benchmark::State& state) {
    const synth::Song song = MusicSongs().at(static_cast<std::size_t>(state.range(0)));
    std::size_t samples = 0;
    for (auto _ : state) {
        const synth::Buffer out = synth::RenderSong(song);
        samples = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetLabel(song.name);
    state.counters["audio_seconds"] = static_cast<double>(samples) / synth::kSampleRate;
}
BENCHMARK(BM_RenderMusicTrack)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bumpfall
