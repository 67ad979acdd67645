#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace bumpfall {

// A sound in memory: 16-bit PCM, interleaved when it has more than one channel.
struct AudioClipDef {
    std::string name;
    std::vector<std::int16_t> samples;
    int sampleRate = 44100;  // Hz
    int channels = 1;
};

// An immutable sound that audio sources play. Its copy in the device's format is made on first
// play while a device is open, and remade if the device was reopened since.
class AudioClip {
public:
    explicit AudioClip(AudioClipDef def);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return def.name; }
    std::span<const std::int16_t> samples() const { return def.samples; }
    int sampleRate() const { return def.sampleRate; }
    int channels() const { return def.channels; }
    int frames() const { return static_cast<int>(def.samples.size()) / def.channels; }
    // Seconds.
    float length() const { return static_cast<float>(frames()) / static_cast<float>(def.sampleRate); }

    // The clip as a WAV file.
    std::vector<std::uint8_t> ToWav() const;

    struct DeviceCopy;
    // The device's copy, or null when no device is open or the clip cannot be converted.
    DeviceCopy* GetDeviceCopy() const;

private:
    AudioClipDef def;
    mutable std::unique_ptr<DeviceCopy> deviceCopy;
};

}  // namespace bumpfall
