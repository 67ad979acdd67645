/*
 * Measures the generated effects and music as raw 16-bit samples, so that loudness, clipping,
 * clicks and loop seams are checked without playing a sound. Measure and Clipped boil a run of
 * samples down to a few figures, taken over whole clips or, for music, over half-second windows as
 * well. Other tests check that rendering is repeatable and that a track stays unrendered until it
 * is needed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "audio/SoundFX.h"
#include "sounds/GameSounds.h"
#include "sounds/MusicTracks.h"

namespace bumpfall {
namespace {

// The size of the lowest 16-bit sample, so -32768 becomes -1 and 32767 just under 1.
constexpr float kFullScale = 32768.0f;

struct Levels {
    float peak = 0.0f;  // share of full scale
    float rms = 0.0f;
    float first = 0.0f;
    float last = 0.0f;
};

// Needs at least one sample: the mean divides by the count, and the ends are read directly.
Levels Measure(std::span<const std::int16_t> samples) {
    Levels levels;
    double sum = 0.0;
    for (std::int16_t s : samples) {
        levels.peak = std::max(levels.peak, std::abs(static_cast<float>(s)) / kFullScale);
        // Summed as double, since one square can pass a billion and a float would lose the quiet
        // samples in a long sum.
        sum += static_cast<double>(s) * s;
    }
    levels.rms = static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size()))) / kFullScale;
    levels.first = static_cast<float>(samples.front()) / kFullScale;
    levels.last = static_cast<float>(samples.back()) / kFullScale;
    return levels;
}

// A single sample at either end of the 16-bit range is enough to count as clipped.
bool Clipped(std::span<const std::int16_t> samples) {
    return std::any_of(samples.begin(), samples.end(),
                       [](std::int16_t s) { return s == 32767 || s == -32768; });
}

TEST(GameSounds, EveryEffectIsAudibleUnclippedShortAndStartsAndEndsInSilence) {
    const auto clips = BuildSoundEffectClips();
    ASSERT_EQ(clips.size(), static_cast<std::size_t>(kSoundFXCount));
    for (const auto& clip : clips) {
        SCOPED_TRACE(clip->name());
        const Levels levels = Measure(clip->samples());
        EXPECT_GE(clip->length(), 0.03f);
        EXPECT_LE(clip->length(), 2.5f);
        EXPECT_FALSE(Clipped(clip->samples()));
        EXPECT_GT(levels.peak, 0.25f);
        EXPECT_GT(levels.rms, 0.03f);  // about -30 dBFS
        // 0.01 of full scale is about 327 of 32768 steps. A bigger step out of or into silence
        // would be heard.
        EXPECT_LT(std::abs(levels.first), 0.01f) << "the effect starts with a click";
        EXPECT_LT(std::abs(levels.last), 0.01f) << "the effect ends with a click";
    }
}

TEST(GameSounds, EveryTrackIsASeamlessLoopWithoutGaps) {
    const auto clips = BuildMusicClips();
    const auto songs = MusicSongs();
    ASSERT_GE(clips.size(), 3u);
    ASSERT_EQ(clips.size(), songs.size());
    for (std::size_t i = 0; i < clips.size(); ++i) {
        const AudioClip& clip = *clips[i];
        SCOPED_TRACE(clip.name());
        // Clips and songs are paired by index. The length may be off by one sample at most, which
        // allows for rounding.
        EXPECT_NEAR(clip.length(), synth::LoopSeconds(songs[i]), 1.0f / synth::kSampleRate)
            << "a loop that is not a whole number of bars stumbles at the seam";
        EXPECT_GE(clip.length(), 8.0f);
        EXPECT_LE(clip.length(), 30.0f);
        EXPECT_FALSE(Clipped(clip.samples()));

        const auto samples = clip.samples();
        // A loop plays its first sample straight after its last, so these two are neighbours. The
        // subtraction is done in int and cannot overflow.
        EXPECT_LT(std::abs(samples.back() - samples.front()) / kFullScale, 0.05f) << "the seam jumps";
        // Every half second of the loop has music in it.
        const std::size_t window = synth::kSampleRate / 2;
        // The windows do not overlap, and a remainder shorter than half a second is not measured:
        // 8.3 seconds give 16 windows.
        for (std::size_t start = 0; start + window <= samples.size(); start += window) {
            EXPECT_GT(Measure(samples.subspan(start, window)).rms, 0.02f) << "silent at " << start;
        }
    }
}

TEST(GameSounds, RenderingIsDeterministicAndEveryEffectIsItsOwn) {
    const auto first = BuildSoundEffectClips();
    const auto second = BuildSoundEffectClips();
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_TRUE(std::ranges::equal(first[i]->samples(), second[i]->samples())) << first[i]->name();
        // Starting at i + 1 compares each pair once and no clip with itself.
        for (std::size_t j = i + 1; j < first.size(); ++j) {
            EXPECT_FALSE(std::ranges::equal(first[i]->samples(), first[j]->samples()))
                << first[i]->name() << " sounds like " << first[j]->name();
        }
    }
    const auto music = BuildMusicClips();
    EXPECT_TRUE(std::ranges::equal(music[0]->samples(), BuildMusicClips()[0]->samples()));
}

TEST(GameSounds, MusicIsRenderedOnlyWhenFirstUsed) {
    const auto music = BuildMusicClips();
    for (const auto& clip : music) {
        EXPECT_FALSE(clip->isLoaded()) << clip->name();
    }
    // Asking for the length is enough to render a track, and it renders that track alone.
    EXPECT_GT(music[0]->length(), 0.0f);
    EXPECT_TRUE(music[0]->isLoaded());
    EXPECT_FALSE(music[1]->isLoaded());
}

}  // namespace
}  // namespace bumpfall
