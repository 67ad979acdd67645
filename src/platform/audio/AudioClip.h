#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace bumpfall {

// A sound in memory: 16-bit PCM, interleaved when it has more than one channel.
struct AudioClipDef {
    std::string name{};
    std::vector<std::int16_t> samples{};
    int sampleRate = 44100;  // Hz
    int channels = 1;
};

// An immutable sound that audio sources play. A clip may be made from a loader instead of samples:
// it runs once, on the first use of the samples (a long clip then costs nothing until needed).
// The copy in the device's format is made on first play while a device is open, and remade if
// the device was reopened since.
class AudioClip {
public:
    explicit AudioClip(AudioClipDef def);
    AudioClip(std::string name, std::function<AudioClipDef()> loader);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return clipName; }
    bool isLoaded() const { return !loader; }

    std::span<const std::int16_t> samples() const { return Loaded().samples; }
    int sampleRate() const { return Loaded().sampleRate; }
    int channels() const { return Loaded().channels; }
    int frames() const { return static_cast<int>(Loaded().samples.size()) / Loaded().channels; }
    // Seconds.
    float length() const { return static_cast<float>(frames()) / static_cast<float>(sampleRate()); }

    // The clip as a WAV file.
    std::vector<std::uint8_t> ToWav() const;

    struct DeviceCopy;
    // The device's copy, or null when no device is open or the clip cannot be converted.
    DeviceCopy* GetDeviceCopy() const;

private:
    const AudioClipDef& Loaded() const;

    std::string clipName;
    mutable std::function<AudioClipDef()> loader;
    mutable AudioClipDef def;
    mutable std::unique_ptr<DeviceCopy> deviceCopy;
};

}  // namespace bumpfall
