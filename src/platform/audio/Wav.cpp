/*
 * Builds a whole WAV file in memory: a 44-byte header written field by field, then the samples, so
 * no samples gives a bare header.
 */
#include "platform/audio/Wav.h"

#include <string_view>

namespace bumpfall {

namespace {

void PutText(std::vector<std::uint8_t>& out, std::string_view text) {
    for (char c : text) {
        out.push_back(static_cast<std::uint8_t>(c));
    }
}

// Lowest byte first, whatever the machine's own order: 44100 (0xAC44) in 4 bytes becomes 44 AC 00
// 00.
void PutLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

}  // namespace

std::vector<std::uint8_t> EncodeWav(std::span<const std::int16_t> samples, int sampleRate, int channels) {
    constexpr std::uint32_t kBytesPerSample = 2;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * kBytesPerSample);
    const auto blockAlign = static_cast<std::uint32_t>(channels) * kBytesPerSample;

    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    PutText(out, "RIFF");
    // This size leaves out the 8 bytes of the tag and of the size itself: 44 - 8 = 36, plus the
    // data.
    PutLittleEndian(out, 36 + dataBytes, 4);
    PutText(out, "WAVE");
    PutText(out, "fmt ");
    PutLittleEndian(out, 16, 4);  // size of the format chunk
    PutLittleEndian(out, 1, 2);   // integer PCM
    PutLittleEndian(out, static_cast<std::uint32_t>(channels), 2);
    PutLittleEndian(out, static_cast<std::uint32_t>(sampleRate), 4);
    // Bytes per second: 44100 Hz in stereo has 4-byte frames, so 176400.
    PutLittleEndian(out, static_cast<std::uint32_t>(sampleRate) * blockAlign, 4);
    PutLittleEndian(out, blockAlign, 2);
    PutLittleEndian(out, 8 * kBytesPerSample, 2);
    PutText(out, "data");
    PutLittleEndian(out, dataBytes, 4);
    const std::size_t header = out.size();
    out.resize(header + dataBytes);
    std::uint8_t* data = out.data() + header;
    for (std::int16_t sample : samples) {
        // The bit pattern is kept: -2 becomes 0xFFFE and is stored as FE FF.
        const auto bits = static_cast<std::uint16_t>(sample);
        *data++ = static_cast<std::uint8_t>(bits);
        *data++ = static_cast<std::uint8_t>(bits >> 8);
    }
    return out;
}

}  // namespace bumpfall
