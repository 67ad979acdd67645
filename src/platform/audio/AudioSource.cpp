/*
 * Plays clips on mixer channels that a source acquires lazily, on its first play after the device
 * opens. The stored generation ties those channels to one opening: when it differs from the
 * device's, the indices are stale, so a play acquires new ones and the other methods leave the
 * mixer alone. Both kinds of play end in PlayOn.
 */
#include "platform/audio/AudioSource.h"

#include <SDL_mixer.h>

#include <algorithm>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/ClipDeviceCopy.h"
#include "platform/audio/MixerChannels.h"

namespace bumpfall {

namespace {

constexpr int kLoopFadeInMs = 15;

}  // namespace

AudioSource::AudioSource(int voices) : oneShotVoices(std::max(voices, 0)) {}

AudioSource::~AudioSource() {
    if (AudioDevice::IsOpen() && generation == AudioDevice::Generation()) {
        MixerChannels::Release(channels);
    }
}

// The device's count is at least 1 once open, so a new source's 0 never matches and the channels
// are filled before their first use. Old indices are not released after a reopening, since the
// pool was reset with it.
bool AudioSource::EnsureChannels() {
    if (!AudioDevice::IsOpen()) {
        return false;
    }
    if (generation != AudioDevice::Generation()) {
        generation = AudioDevice::Generation();
        channels = MixerChannels::Acquire(1 + oneShotVoices);
        startedAt.assign(channels.size(), 0);
    }
    return true;
}

void AudioSource::PlayOn(int channel, const AudioClip& played, int loops) {
    // Fetched before the halt, so a clip without a copy leaves the channel's current sound
    // playing.
    AudioClip::DeviceCopy* copy = played.GetDeviceCopy();
    if (copy == nullptr) {
        return;
    }
    Mix_HaltChannel(channel);
    if (loops == 0) {
        Mix_PlayChannel(channel, copy->chunk, 0);
    } else {
        // A loop need not start at silence; a short fade-in keeps its first start from clicking.
        Mix_FadeInChannel(channel, copy->chunk, loops, kLoopFadeInMs);
    }
}

void AudioSource::Play() {
    if (!clip || !EnsureChannels()) {
        return;
    }
    PlayOn(channels[0], *clip, loop ? -1 : 0);
}

void AudioSource::PlayOneShot(const AudioClip& oneShot) {
    if (oneShotVoices == 0 || !EnsureChannels()) {
        return;
    }
    // Takes the first idle voice, else the lowest start number: with 5, 3 and 4 all busy, the
    // second voice.
    std::size_t chosen = 1;
    for (std::size_t i = 1; i < channels.size(); ++i) {
        if (Mix_Playing(channels[i]) == 0) {
            chosen = i;
            break;
        }
        if (startedAt[i] < startedAt[chosen]) {
            chosen = i;
        }
    }
    startedAt[chosen] = ++playCount;
    PlayOn(channels[chosen], oneShot, 0);
}

void AudioSource::Stop() {
    if (!AudioDevice::IsOpen() || generation != AudioDevice::Generation()) {
        return;
    }
    for (int channel : channels) {
        Mix_HaltChannel(channel);
    }
}

bool AudioSource::isPlaying() const {
    return AudioDevice::IsOpen() && generation == AudioDevice::Generation() && Mix_Playing(channels[0]) != 0;
}

int AudioSource::playingOneShots() const {
    if (!AudioDevice::IsOpen() || generation != AudioDevice::Generation()) {
        return 0;
    }
    return static_cast<int>(std::count_if(channels.begin() + 1, channels.end(),
                                          [](int channel) { return Mix_Playing(channel) != 0; }));
}

}  // namespace bumpfall
