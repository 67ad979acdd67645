#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace bumpfall {

// A player of clips with its own mixer channels: one for `clip` (Play/Stop), and `oneShotVoices`
// more for overlapping one-shots. Without an open device it plays nothing and reports nothing playing.
// Destroying it stops its sounds.
class AudioSource {
public:
    explicit AudioSource(int oneShotVoices = 0);
    ~AudioSource();
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    std::shared_ptr<const AudioClip> clip;
    bool loop = false;

    // Plays `clip` from its start, replacing what an earlier Play started.
    void Play();
    // Plays a clip once over whatever is playing; when every voice is busy the oldest one-shot makes way.
    void PlayOneShot(const AudioClip& oneShot);
    // Stops `clip` and every one-shot.
    void Stop();

    // Whether the clip of Play is sounding.
    bool isPlaying() const;
    // How many one-shots are sounding.
    int playingOneShots() const;

private:
    bool EnsureChannels();
    void PlayOn(int channel, const AudioClip& played, int loops);

    int oneShotVoices;
    int generation = 0;
    std::vector<int> channels;             // [0] plays `clip`, the rest one-shots
    std::vector<std::uint64_t> startedAt;  // per channel, for stealing the oldest
    std::uint64_t playCount = 0;
};

}  // namespace bumpfall
