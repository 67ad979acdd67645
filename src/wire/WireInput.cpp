/*
 * Turns a player's latest steering and dash input into one packet and back. The encoder writes
 * only the newest sequence, since the frames run backwards one by one and the decoder can count
 * down from it. Headings travel as one signed byte an axis, so a decoded heading can differ
 * slightly from the one steered.
 */
#include "WireInput.h"

#include "WireBuffer.h"
#include "WirePacket.h"

#include <algorithm>
#include <cmath>

namespace bumpfall {
namespace {

constexpr float kHeadingScale = 127;

// A value that is not finite counts as no steering. 0.5 becomes 63.5, rounds to 64 and comes back
// as about 0.504.
int32_t QuantizeAxis(float value) {
    const float v = std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
    return static_cast<int32_t>(std::lround(v * kHeadingScale));
}

// Any pair of quantized axes as a heading of at most unit length.
void ClampHeading(InputFrame& frame) {
    // Rounding each axis alone can lengthen a heading: a unit diagonal of 0.7071 an axis arrives
    // as 90/127 an axis, about 1.002 long.
    const float length = std::hypot(frame.headingX, frame.headingZ);
    if (length > 1) {
        frame.headingX /= length;
        frame.headingZ /= length;
    }
}

}  // namespace

std::optional<std::string> EncodeInput(const InputPacket& input) {
    const size_t count = std::min(input.frames.size(), kInputFramesPerPacket);
    if (count == 0) {
        return std::nullopt;
    }
    for (size_t i = 1; i < count; ++i) {
        if (input.frames[i].sequence + 1 != input.frames[i - 1].sequence) {
            return std::nullopt;
        }
    }
    WireWriter out;
    out.U32(input.ackedSnapshot);
    out.U32(input.frames[0].sequence);
    out.U8(static_cast<uint32_t>(count));
    for (size_t i = 0; i < count; ++i) {
        const InputFrame& frame = input.frames[i];
        out.U8(static_cast<uint8_t>(static_cast<int8_t>(QuantizeAxis(frame.headingX))));
        out.U8(static_cast<uint8_t>(static_cast<int8_t>(QuantizeAxis(frame.headingZ))));
        out.U8(frame.dash ? 1 : 0);
    }
    return WrapPacket(PacketKind::Input, out.Data());
}

std::optional<InputPacket> DecodeInput(std::string_view body) {
    WireReader in(body);
    InputPacket input;
    input.ackedSnapshot = in.U32();
    const uint32_t newest = in.U32();
    const uint32_t count = in.U8();
    // Sequences count down from the newest, so a newest of 2 allows three frames at most; a fourth
    // would wrap below zero.
    if (count == 0 || count > kInputFramesPerPacket || count > newest + 1) {
        return std::nullopt;
    }
    for (uint32_t i = 0; i < count; ++i) {
        InputFrame frame;
        frame.sequence = newest - i;
        frame.headingX = static_cast<int8_t>(in.U8()) / kHeadingScale;
        frame.headingZ = static_cast<int8_t>(in.U8()) / kHeadingScale;
        const uint32_t dash = in.U8();
        if (dash > 1) {
            return std::nullopt;
        }
        frame.dash = dash == 1;
        ClampHeading(frame);
        input.frames.push_back(frame);
    }
    // Stands for all the reads above, none of which is tested for failure by itself.
    if (!in.Done()) {
        return std::nullopt;
    }
    return input;
}

}  // namespace bumpfall
