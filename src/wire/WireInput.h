#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bumpfall {

// One step's input of a player: where to steer and whether the dash was pressed. Nothing else of a
// fighter comes from its client.
struct InputFrame {
    uint32_t sequence = 0;  // the client's step count; consecutive frames differ by one
    float headingX = 0;     // steering direction on the ground; at most unit length
    float headingZ = 0;
    bool dash = false;
};

// Each input packet repeats the latest frames, so that a lost packet costs nothing.
inline constexpr size_t kInputFramesPerPacket = 4;

struct InputPacket {
    uint32_t ackedSnapshot = 0;      // the newest snapshot tick the client holds, 0 for none
    std::vector<InputFrame> frames;  // newest first, consecutive sequences
};

// `frames` beyond kInputFramesPerPacket are left out; none when the frames are not consecutive.
std::optional<std::string> EncodeInput(const InputPacket& input);
// Headings come back quantized and clamped to unit length.
std::optional<InputPacket> DecodeInput(std::string_view body);

}  // namespace bumpfall
