#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace bumpfall {

// The online match protocol, the same over any transport (UDP through ENet, WebSocket). Every packet
// starts with the protocol version and its kind; the body follows.
inline constexpr uint8_t kWireVersion = 1;
// No packet is larger: one datagram that no link on the way splits.
inline constexpr size_t kMaxPacketBytes = 1200;
inline constexpr size_t kPacketHeaderBytes = 2;

enum class PacketKind : uint8_t {
    Hello = 1,     // client → arena, reliable: the match ticket
    Input = 2,     // client → arena, unreliable: the latest inputs
    Snapshot = 3,  // arena → client, unreliable: the fighters' state
    Events = 4,    // arena → client, reliable: what happened
};

struct PacketView {
    PacketKind kind = PacketKind::Hello;
    std::string_view body;
};

// The header and `body`; none when the whole would be over kMaxPacketBytes.
std::optional<std::string> WrapPacket(PacketKind kind, std::string_view body);
// The kind and body of a received packet; none when it is empty, oversized, of another version or of an
// unknown kind.
std::optional<PacketView> UnwrapPacket(std::string_view bytes);

// A ticket's packet: the sealed ticket as it came from the server.
std::optional<std::string> EncodeHello(std::string_view sealedTicket);
std::optional<std::string> DecodeHello(std::string_view body);

}  // namespace bumpfall
