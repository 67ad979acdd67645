/*
 * Puts the version and kind bytes before a body and takes them off again, and carries the hello's
 * ticket as a bare body. Both directions hold a packet to the same size limit and refuse an empty
 * ticket.
 */
#include "WirePacket.h"

namespace bumpfall {

std::optional<std::string> WrapPacket(PacketKind kind, std::string_view body) {
    if (kPacketHeaderBytes + body.size() > kMaxPacketBytes) {
        return std::nullopt;
    }
    std::string packet;
    packet.reserve(kPacketHeaderBytes + body.size());
    packet.push_back(static_cast<char>(kWireVersion));
    packet.push_back(static_cast<char>(kind));
    packet += body;
    return packet;
}

std::optional<PacketView> UnwrapPacket(std::string_view bytes) {
    // The size test comes first, as it is what makes reading bytes[0] and bytes[1] valid.
    if (bytes.size() < kPacketHeaderBytes || bytes.size() > kMaxPacketBytes ||
        static_cast<uint8_t>(bytes[0]) != kWireVersion) {
        return std::nullopt;
    }
    const auto kind = static_cast<uint8_t>(bytes[1]);
    if (kind < static_cast<uint8_t>(PacketKind::Hello) || kind > static_cast<uint8_t>(PacketKind::Events)) {
        return std::nullopt;
    }
    // The body points into the caller's bytes, which must outlive the view; DecodeHello copies its
    // body instead.
    return PacketView{static_cast<PacketKind>(kind), bytes.substr(kPacketHeaderBytes)};
}

std::optional<std::string> EncodeHello(std::string_view sealedTicket) {
    if (sealedTicket.empty()) {
        return std::nullopt;
    }
    return WrapPacket(PacketKind::Hello, sealedTicket);
}

std::optional<std::string> DecodeHello(std::string_view body) {
    if (body.empty()) {
        return std::nullopt;
    }
    return std::string(body);
}

}  // namespace bumpfall
