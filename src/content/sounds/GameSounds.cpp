/*
 * Turns the synthesized effects and songs into audio clips and hands them to the AudioController.
 * Effects are rendered at once, while a music clip carries its song and a function that renders it
 * on demand.
 */
#include "sounds/GameSounds.h"

#include <array>
#include <string>

#include "audio/AudioController.h"
#include "sounds/MusicTracks.h"
#include "sounds/SoundEffects.h"

namespace bumpfall {

namespace {

// Levels of the normalized clips (shares of full scale): effects peak a touch under full scale and
// are evened out to one loudness; music sits lower so that effects stand out over it.
constexpr float kEffectPeak = 0.89f;
constexpr float kEffectRms = 0.2f;  // -14 dBFS
// About -3 dBFS, against about -1 for the effects' peak. Music is given a peak only, with no
// loudness target.
constexpr float kMusicPeak = 0.7f;

// Has to follow the order of SoundFX, because BuildSoundEffectClips uses one index for both the
// name and the effect. A new effect needs a name here too, or its slot stays null.
constexpr std::array<const char*, kSoundFXCount> kEffectNames{
    "Hit",       "FallOut",         "Win",  "PowerUp",  "SkillActive", "Click",
    "CountCoin", "PurchaseSuccess", "Lose", "FXGetCoin"};

std::shared_ptr<const AudioClip> MakeEffectClip(std::string name, const synth::Buffer& samples) {
    return std::make_shared<const AudioClip>(
        AudioClipDef{.name = std::move(name),
                     .samples = synth::ToPcm(samples, kEffectPeak, kEffectRms),
                     .sampleRate = synth::kSampleRate});
}

}  // namespace

std::vector<std::shared_ptr<const AudioClip>> BuildSoundEffectClips() {
    std::vector<std::shared_ptr<const AudioClip>> clips;
    for (int i = 0; i < kSoundFXCount; ++i) {
        clips.push_back(MakeEffectClip(kEffectNames[static_cast<std::size_t>(i)],
                                       RenderSoundEffect(static_cast<SoundFX>(i))));
    }
    return clips;
}

std::vector<std::shared_ptr<const AudioClip>> BuildMusicClips() {
    std::vector<std::shared_ptr<const AudioClip>> clips;
    for (synth::Song& song : MusicSongs()) {
        // Copied out first, because the capture in the next statement moves the song away and the
        // order of a call's arguments is not fixed.
        std::string name = song.name;
        clips.push_back(std::make_shared<const AudioClip>(std::move(name), [song = std::move(song)] {
            return AudioClipDef{.samples = synth::ToPcm(synth::RenderSong(song), kMusicPeak),
                                .sampleRate = synth::kSampleRate};
        }));
    }
    return clips;
}

// Replaces both lists as a whole, so clips set earlier are dropped.
void LoadGameSounds(AudioController& controller) {
    controller.oneHit = BuildSoundEffectClips();
    controller.bgClip = BuildMusicClips();
}

}  // namespace bumpfall
