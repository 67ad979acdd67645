/*
 * Runs the audio controller against a dummy audio device and checks its settings, its overlapping
 * effects, its music and its life across scene loads. The settings are reached through static
 * calls and kept in PlayerPrefs, so they can be changed before a controller exists, and a new
 * controller takes them over. Playback is judged by the state of the controller's two sources, one
 * for music and one for effects.
 */
#include "audio/AudioController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

#include "platform/audio/AudioDevice.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "support/TempDirectory.h"

namespace bumpfall {
namespace {

// Long enough never to end within a test, so that "playing" means "was started".
std::shared_ptr<const AudioClip> LongTone(float hz) {
    // The clip is named after its frequency in whole hertz, 880 for the effect.
    AudioClipDef def{.name = std::to_string(static_cast<int>(hz))};
    // Ten seconds of samples. The peak of 3000 fits easily into 16 bits.
    for (int i = 0; i < 10 * def.sampleRate; ++i) {
        def.samples.push_back(
            static_cast<std::int16_t>(3000.0 * std::sin(2.0 * 3.14159265 * hz * i / def.sampleRate)));
    }
    return std::make_shared<const AudioClip>(std::move(def));
}

class AudioControllerTest : public testing::Test {
protected:
    void SetUp() override {
        // GoogleTest builds a new fixture for each test, so the store opens on a new directory and
        // the settings begin unset.
        PlayerPrefs::Open(directory.Path());
        ASSERT_TRUE(AudioDevice::Open({.driver = "dummy"}));
    }

    void TearDown() override {
        // The engine goes first, so that its objects and their audio sources are gone before the
        // device closes. Waiting for the member's own destruction would reverse that order.
        engine.reset();
        AudioDevice::Close();
    }

    AudioController& CreateController() {
        GameObject* object = engine->CreateGameObject("AudioController");
        AudioController* controller = object->AddComponent<AudioController>();
        controller->bgClip = {tracks[0], tracks[1], tracks[2]};
        // Each effect slot holds the same clip, so whichever SoundFX a test plays finds one.
        controller->oneHit.assign(kSoundFXCount, effect);
        return *controller;
    }

    // Declared before the engine and so destroyed after it.
    test::TempDirectory directory;
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    std::shared_ptr<const AudioClip> effect = LongTone(880.0f);
    std::shared_ptr<const AudioClip> tracks[3] = {LongTone(220.0f), LongTone(330.0f), LongTone(440.0f)};
};

TEST_F(AudioControllerTest, SettingsDefaultToTrueAndAreStoredUnderTheirKeys) {
    struct Setting {
        const char* key;
        bool (*get)();
        void (*set)(bool);
    };
    const Setting settings[] = {
        {"SETTING_SFX_KEY", &AudioController::IsSettingSfxOn, &AudioController::SetIsSettingSfxOn},
        {"SETTING_MUSIC_KEY", &AudioController::IsSettingMusicOn, &AudioController::SetIsSettingMusicOn},
        {"SETTING_VIBRATE", &AudioController::IsSettingVibrateOn, &AudioController::SetIsSettingVibrateOn},
    };
    for (const Setting& setting : settings) {
        SCOPED_TRACE(setting.key);
        EXPECT_TRUE(setting.get()) << "first start on a device";
        setting.set(false);
        // The default of -1 tells a stored 0 from a key that was never written.
        EXPECT_EQ(PlayerPrefs::GetInt(setting.key, -1), 0);
        EXPECT_FALSE(setting.get());
    }

    // Created only after the three settings were stored as off, so its fields show that it read
    // them from the store.
    AudioController& controller = CreateController();
    EXPECT_FALSE(controller.isSettingSfxOn);
    EXPECT_FALSE(controller.isSettingMusicOn);
    EXPECT_FALSE(controller.isSettingVibrateOn);
    for (const Setting& setting : settings) {
        SCOPED_TRACE(setting.key);
        setting.set(true);
        EXPECT_TRUE(setting.get());
        EXPECT_EQ(PlayerPrefs::GetInt(setting.key, -1), 1);
    }
}

TEST_F(AudioControllerTest, SwitchingEffectsOffIsSilentAndOnPlaysTheClick) {
    AudioController& controller = CreateController();
    AudioController::SetIsSettingSfxOn(false);
    EXPECT_EQ(controller.oneHitSource.playingOneShots(), 0);
    controller.PlayOneHit(SoundFX::Hit);
    EXPECT_EQ(controller.oneHitSource.playingOneShots(), 0);

    AudioController::SetIsSettingSfxOn(true);
    // The single sound is the click that switching effects on plays by itself. The two calls below
    // bring the count to three.
    EXPECT_EQ(controller.oneHitSource.playingOneShots(), 1);
    controller.PlayOneHit(SoundFX::Hit);
    controller.PlayOneHit(SoundFX::CountCoin);
    EXPECT_EQ(controller.oneHitSource.playingOneShots(), 3) << "effects overlap";
}

TEST_F(AudioControllerTest, MusicSettingCountsOnlyWhenAMatchStartsItsMusic) {
    // Set before the controller exists, so it starts out with music off.
    AudioController::SetIsSettingMusicOn(false);
    AudioController& controller = CreateController();
    controller.PlayMusicBackground();
    EXPECT_FALSE(controller.bgSource.isPlaying());
    AudioController::SetIsSettingMusicOn(true);
    // The setting is consulted when PlayMusicBackground is called, not when it changes: switching
    // it neither starts nor stops a track.
    EXPECT_FALSE(controller.bgSource.isPlaying()) << "switching music on waits for the next match";

    controller.PlayMusicBackground();
    EXPECT_TRUE(controller.bgSource.isPlaying());
    EXPECT_TRUE(controller.bgSource.loop);
    AudioController::SetIsSettingMusicOn(false);
    EXPECT_TRUE(controller.bgSource.isPlaying()) << "switching music off does not stop the track";

    controller.StopBgMusic();
    EXPECT_FALSE(controller.bgSource.isPlaying());
}

TEST_F(AudioControllerTest, EveryMatchPicksItsOwnTrack) {
    AudioController& controller = CreateController();
    // The fixed seed makes the 60 picks the same in each run of the test, so it cannot fail by
    // chance now and then.
    Random::InitState(7);
    std::set<const AudioClip*> picked;
    for (int match = 0; match < 60; ++match) {
        controller.PlayMusicBackground();
        picked.insert(controller.bgSource.clip.get());
        controller.StopBgMusic();
    }
    // Equality asks for both directions: each of the three tracks was picked, and nothing else,
    // such as a null clip.
    EXPECT_EQ(picked, (std::set<const AudioClip*>{tracks[0].get(), tracks[1].get(), tracks[2].get()}));
}

TEST_F(AudioControllerTest, FirstInstanceLivesAcrossSceneLoadsAndALaterOneStopsItsSound) {
    // Loading scene 0 creates a controller, so loading it a second time below produces the
    // duplicate.
    SceneManager::RegisterScene(0, "Startup", [this] { CreateController(); });
    SceneManager::RegisterScene(1, "Main", [] {});
    SceneManager::LoadScene(0);
    AudioController* first = AudioController::Instance;
    ASSERT_NE(first, nullptr);
    first->PlayMusicBackground();

    SceneManager::LoadScene(1);
    engine->StepFrame(0.02f);
    EXPECT_EQ(AudioController::Instance, first);
    EXPECT_TRUE(first->bgSource.isPlaying()) << "the music plays on through a scene load";

    // Gives the effects source something to stop as well, next to the music that is still playing.
    first->PlayOneHit(SoundFX::Win);
    SceneManager::LoadScene(0);
    engine->StepFrame(0.02f);
    EXPECT_EQ(AudioController::Instance, first);
    // A count of one means that the first controller's object alone is left.
    EXPECT_EQ(engine->objectCount(), 1) << "the duplicate destroyed itself";
    EXPECT_FALSE(first->bgSource.isPlaying());
    EXPECT_EQ(first->oneHitSource.playingOneShots(), 0);
    // Being silenced by the duplicate must not leave the survivor unable to play again.
    first->PlayMusicBackground();
    EXPECT_TRUE(first->bgSource.isPlaying());
}

}  // namespace
}  // namespace bumpfall
