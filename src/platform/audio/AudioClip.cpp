/*
 * Holds a sound's samples and makes a copy for SDL_mixer on request. The samples come with the
 * constructor or from a loader run at first need, and their layout is checked either way. The
 * device copy is cached with the device's generation number, and a change of that number makes the
 * next request build a new one.
 */
#include "platform/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <stdexcept>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/ClipDeviceCopy.h"
#include "platform/audio/Wav.h"

namespace bumpfall {

namespace {

void CheckLayout(const AudioClipDef& def) {
    // Samples must form whole frames: 6 fit two channels, 7 do not.
    if (def.channels < 1 || def.channels > 2 || def.sampleRate <= 0 ||
        def.samples.size() % static_cast<std::size_t>(def.channels) != 0) {
        throw std::invalid_argument("AudioClip '" + def.name + "': bad sample layout");
    }
}

}  // namespace

AudioClip::AudioClip(AudioClipDef clipDef) : clipName(clipDef.name), def(std::move(clipDef)) {
    CheckLayout(def);
}

AudioClip::AudioClip(std::string name, std::function<AudioClipDef()> load)
    : clipName(std::move(name)), loader(std::move(load)) {}

const AudioClipDef& AudioClip::Loaded() const {
    if (loader) {
        AudioClipDef loaded = loader();
        loaded.name = clipName;
        CheckLayout(loaded);
        def = std::move(loaded);
        // Dropped only after success, so if loading or the check throws, the next call tries
        // again.
        loader = nullptr;
    }
    return def;
}

AudioClip::~AudioClip() = default;

std::vector<std::uint8_t> AudioClip::ToWav() const {
    const AudioClipDef& loaded = Loaded();
    return EncodeWav(loaded.samples, loaded.sampleRate, loaded.channels);
}

AudioClip::DeviceCopy* AudioClip::GetDeviceCopy() const {
    if (!AudioDevice::IsOpen()) {
        return nullptr;
    }
    if (deviceCopy && deviceCopy->generation == AudioDevice::Generation()) {
        return deviceCopy.get();
    }
    deviceCopy.reset();
    // Through a WAV in memory so that SDL converts rate and channels to the device's.
    std::vector<std::uint8_t> wav = ToWav();
    // The chunk gets its own converted samples, so the WAV buffer may go afterwards. The final 1
    // makes SDL_mixer free the stream.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    if (chunk == nullptr) {
        return nullptr;
    }
    deviceCopy = std::make_unique<DeviceCopy>();
    deviceCopy->chunk = chunk;
    deviceCopy->generation = AudioDevice::Generation();
    return deviceCopy.get();
}

}  // namespace bumpfall
