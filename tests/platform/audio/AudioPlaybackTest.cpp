/*
 * Exercises audio sources against SDL's dummy and disk drivers, and against no device at all.
 * Tones are generated in memory and given to sources, and the device is opened either directly or
 * by an engine system. Playback runs in real time on the device's side, so the tests wait for a
 * state with a time limit instead of counting frames. The device is shared by the whole process,
 * so the fixture closes it after each test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "support/WaitUntil.h"

namespace bumpfall {
namespace {

// Builds a one-channel sine wave with a peak of 8000, about a quarter of the 16-bit range, which
// leaves headroom when tones are mixed.
std::shared_ptr<AudioClip> MakeTone(float seconds, float hz = 440.0f) {
    AudioClipDef def;
    def.name = "tone";
    const int frames = static_cast<int>(seconds * static_cast<float>(def.sampleRate));
    for (int i = 0; i < frames; ++i) {
        def.samples.push_back(
            static_cast<std::int16_t>(8000.0 * std::sin(2.0 * 3.14159265358979 * hz * i / def.sampleRate)));
    }
    return std::make_shared<AudioClip>(std::move(def));
}

constexpr std::chrono::seconds kAudioWait{10};

class AudioDeviceSession : public testing::Test {
protected:
    // Runs after a failed assertion too, so an open device can't leak into the next test. Closing
    // one that is already closed has to be harmless.
    void TearDown() override { AudioDevice::Close(); }
};

TEST_F(AudioDeviceSession, WithoutDeviceEverythingIsSilentAndHarmless) {
    ASSERT_FALSE(AudioDevice::IsOpen());
    AudioSource source(4);
    source.clip = MakeTone(0.5f);
    source.loop = true;
    source.Play();
    source.PlayOneShot(*source.clip);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.playingOneShots(), 0);
    source.Stop();
}

TEST_F(AudioDeviceSession, WithoutADeviceTheGameRunsSilentAndSaysSoOnce) {
    Engine engine;
    int lines = 0;
    Log::AddListener([&lines](LogKind kind, const std::string& text) {
        // The comparison adds 1 for a matching warning and 0 for other lines.
        lines += kind == LogKind::Warning && text.find("no audio device") != std::string::npos;
    });
    EXPECT_FALSE(AudioDevice::Open({.driver = "no-such-driver"}));
    EXPECT_FALSE(AudioDevice::Open({.driver = "no-such-driver"}));
    EXPECT_EQ(lines, 1);

    AudioSource source;
    source.clip = MakeTone(0.5f);
    source.Play();
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioDeviceSession, SystemHoldsTheDeviceOpenForTheEngineLife) {
    {
        // The inner scope ends the engine, and with it the system that holds the device, before
        // the last check.
        Engine engine;
        engine.AddSystem<AudioSystem>(AudioDeviceDef{.driver = "dummy"});
        EXPECT_TRUE(AudioDevice::IsOpen());
    }
    EXPECT_FALSE(AudioDevice::IsOpen());
}

TEST_F(AudioDeviceSession, BackgroundOpenIsClosedUntilTheFrameThatFinishesIt) {
    Engine engine;
    engine.AddSystem<AudioSystem>(AudioDeviceDef{.driver = "dummy"}, AudioSystem::Opening::Background);
    EXPECT_FALSE(AudioDevice::IsOpen());
    AudioSource source;
    source.clip = MakeTone(0.5f);
    source.loop = true;
    source.Play();  // before the device: silent, no crash
    EXPECT_FALSE(source.isPlaying());
    ASSERT_TRUE(test::WaitUntil(
        [&] {
            // The open finishes on another thread, but the device counts as open only once a frame
            // has picked up the result.
            engine.StepFrame(1.0f / 60.0f);
            return AudioDevice::IsOpen();
        },
        kAudioWait));
    source.Play();
    EXPECT_TRUE(source.isPlaying());
}

TEST_F(AudioDeviceSession, ClosingWhileABackgroundOpenRunsWaitsForIt) {
    // One open that succeeds and one that fails: in both cases nothing may be left afterwards for
    // Poll to pick up.
    for (const char* driver : {"dummy", "no-such-driver"}) {
        AudioDevice::OpenInBackground({.driver = driver});
        AudioDevice::Close();
        EXPECT_FALSE(AudioDevice::IsOpen()) << driver;
        EXPECT_FALSE(AudioDevice::Poll()) << driver;
    }
    AudioDevice::OpenInBackground({.driver = "dummy"});
    EXPECT_TRUE(AudioDevice::Open({.driver = "dummy"}));  // joins the one under way
}

TEST_F(AudioDeviceSession, LoopedClipOutlivesItsLengthAndStops) {
    ASSERT_TRUE(AudioDevice::Open({.driver = "dummy"}));
    auto shortTone = MakeTone(0.05f);
    AudioSource music;
    music.clip = shortTone;
    music.loop = true;
    AudioSource once;
    once.clip = shortTone;

    music.Play();
    once.Play();
    EXPECT_TRUE(music.isPlaying());
    // The source that doesn't loop measures the clip's length: once it has ended, the other can
    // still be playing only because it loops.
    ASSERT_TRUE(test::WaitUntil([&] { return !once.isPlaying(); }, kAudioWait));
    EXPECT_TRUE(music.isPlaying());

    music.Stop();
    EXPECT_FALSE(music.isPlaying());
}

TEST_F(AudioDeviceSession, OneShotsOverlapAndStealTheOldestWhenFull) {
    ASSERT_TRUE(AudioDevice::Open({.driver = "dummy"}));
    // Twenty seconds is longer than the test needs, so no sound ends by itself and changes the
    // counts.
    auto longTone = MakeTone(20.0f);
    AudioSource effects(2);
    AudioSource other(1);
    // Started first, this is the oldest sound of all. Stealing across sources would cut it, and
    // the last check would fail.
    other.PlayOneShot(*longTone);

    effects.PlayOneShot(*longTone);
    effects.PlayOneShot(*longTone);
    EXPECT_EQ(effects.playingOneShots(), 2);
    // Both voices are taken, so the new sound replaces one and the count stays at 2.
    effects.PlayOneShot(*longTone);
    EXPECT_EQ(effects.playingOneShots(), 2);

    effects.Stop();
    EXPECT_EQ(effects.playingOneShots(), 0);
    EXPECT_EQ(other.playingOneShots(), 1) << "stopping one source must not cut another's sound";
}

TEST_F(AudioDeviceSession, PlayedClipReachesTheOutput) {
    // The process id keeps test runs that go on at the same time from sharing the file. SDL's disk
    // driver takes its file name and delay from the environment when it opens, so both are set
    // before Open.
    const auto path = std::filesystem::temp_directory_path() /
                      ("bumpfall-disk-audio-" + std::to_string(::getpid()) + ".raw");
    ::setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
    ::setenv("SDL_DISKAUDIODELAY", "0", 1);
    ASSERT_TRUE(AudioDevice::Open({.driver = "disk"}));
    AudioSource source;
    source.clip = MakeTone(0.2f);
    source.Play();
    ASSERT_TRUE(test::WaitUntil([&] { return !source.isPlaying(); }, kAudioWait));
    // Closing first makes sure the driver has finished with the file before it is read.
    AudioDevice::Close();

    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    int loudest = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        // Two bytes, low one first, make a sample: 0x40 and 0x1F give 0x1F40, which is 8000. Going
        // through unsigned char stops a low byte of 0x80 or more from spreading its sign over the
        // high one.
        const auto sample = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[i]) |
                                                      (static_cast<unsigned char>(bytes[i + 1]) << 8));
        loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
    }
    // The tone's amplitude is 8000 at full volume.
    EXPECT_GT(loudest, 4000);
    // The range leaves room for conversion by the device, while silence or a doubled gain of 16000
    // still fails.
    EXPECT_LT(loudest, 12000);
}

}  // namespace
}  // namespace bumpfall
