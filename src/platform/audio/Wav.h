#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace bumpfall {

// A RIFF/WAVE file of 16-bit PCM: interleaved samples, little-endian, with the 44-byte header.
std::vector<std::uint8_t> EncodeWav(std::span<const std::int16_t> samples, int sampleRate, int channels);

}  // namespace bumpfall
