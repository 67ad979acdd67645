#include "content/sounds/GameSounds.h"

#include <array>
#include <string>

#include "content/sounds/MusicTracks.h"
#include "content/sounds/SoundEffects.h"

namespace bumpfall {

namespace {

// Peaks of the normalized clips: effects a touch under full scale, music lower so effects stand out.
constexpr float kEffectPeak = 0.89f;
constexpr float kMusicPeak = 0.7f;

constexpr std::array<const char*, kSoundFXCount> kEffectNames{
    "Hit",       "FallOut",         "Win",  "PowerUp",  "SkillActive", "Click",
    "CountCoin", "PurchaseSuccess", "Lose", "FXGetCoin"};

std::shared_ptr<const AudioClip> MakeClip(std::string name, const synth::Buffer& samples, float peak) {
    return std::make_shared<const AudioClip>(AudioClipDef{
        .name = std::move(name), .samples = synth::ToPcm(samples, peak), .sampleRate = synth::kSampleRate});
}

}  // namespace

std::vector<std::shared_ptr<const AudioClip>> BuildSoundEffectClips() {
    std::vector<std::shared_ptr<const AudioClip>> clips;
    for (int i = 0; i < kSoundFXCount; ++i) {
        clips.push_back(MakeClip(kEffectNames[static_cast<std::size_t>(i)],
                                 RenderSoundEffect(static_cast<SoundFX>(i)), kEffectPeak));
    }
    return clips;
}

std::vector<std::shared_ptr<const AudioClip>> BuildMusicClips() {
    std::vector<std::shared_ptr<const AudioClip>> clips;
    for (synth::Song& song : MusicSongs()) {
        std::string name = song.name;
        clips.push_back(std::make_shared<const AudioClip>(std::move(name), [song = std::move(song)] {
            return AudioClipDef{.samples = synth::ToPcm(synth::RenderSong(song), kMusicPeak),
                                .sampleRate = synth::kSampleRate};
        }));
    }
    return clips;
}

}  // namespace bumpfall
