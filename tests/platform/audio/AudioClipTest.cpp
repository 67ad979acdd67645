/*
 * Checks that a clip built from a loader stays unloaded until its samples are needed, loads once,
 * and refuses impossible sample layouts.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/audio/AudioClip.h"

namespace bumpfall {
namespace {

TEST(AudioClip, LoaderRunsOnceOnFirstUseOfTheSamples) {
    int loads = 0;
    const AudioClip clip("song", [&loads] {
        ++loads;
        return AudioClipDef{.samples = std::vector<std::int16_t>(44100, 0), .sampleRate = 22050};
    });
    EXPECT_EQ(clip.name(), "song");
    EXPECT_EQ(loads, 0);
    // 44100 samples of one channel at 22050 per second last 2 s. Asking for the length already
    // runs the loader.
    EXPECT_FLOAT_EQ(clip.length(), 2.0f);
    EXPECT_EQ(clip.samples().size(), 44100u);
    EXPECT_EQ(loads, 1);
}

TEST(AudioClip, BadSampleLayoutsAreRejected) {
    const AudioClipDef cases[] = {
        {.samples = {1, 2, 3}, .channels = 2},
        {.samples = {1, 2}, .channels = 3},
        {.samples = {1, 2}, .sampleRate = 0},
    };
    for (const AudioClipDef& def : cases) {
        EXPECT_THROW(AudioClip{def}, std::invalid_argument);
        // A deferred clip has no samples to check until the loader runs, so length() is what
        // brings the bad layout to light.
        EXPECT_THROW(AudioClip("deferred", [def] { return def; }).length(), std::invalid_argument);
    }
}

}  // namespace
}  // namespace bumpfall
