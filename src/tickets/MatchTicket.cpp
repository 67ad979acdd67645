/*
 * Turns a ticket into a compact byte string and back. Encoder and decoder walk the fields in the
 * same order, so a change to one needs the same change in the other and a new version byte.
 * Failures in the texts are gathered rather than handled one by one: the encoder keeps a flag, the
 * reader its own failed state.
 */
#include "MatchTicket.h"

#include "WireBuffer.h"

namespace bumpfall {
namespace {

constexpr uint8_t kPayloadVersion = 1;

bool PutText(WireWriter& out, const std::string& text) {
    if (text.size() > kMaxTicketTextBytes) {
        return false;
    }
    out.U8(static_cast<uint32_t>(text.size()));
    out.Bytes(text);
    return true;
}

std::string TakeText(WireReader& in) {
    return std::string(in.Bytes(in.U8()));
}

}  // namespace

std::optional<std::string> EncodeTicketPayload(const MatchTicket& ticket) {
    if (ticket.outfit.size() > kMaxTicketOutfitItems || ticket.seat < 0 || ticket.seat > 0xFFFF) {
        return std::nullopt;
    }
    WireWriter out;
    out.U8(kPayloadVersion);
    // Once a text is too long, && skips the later ones; the half-built bytes are dropped at the
    // return.
    bool ok = PutText(out, ticket.ticketId) && PutText(out, ticket.uid) && PutText(out, ticket.matchId);
    out.U16(static_cast<uint32_t>(ticket.seat));
    ok = ok && PutText(out, ticket.name) && PutText(out, ticket.flag);
    out.U8(static_cast<uint32_t>(ticket.outfit.size()));
    for (const std::string& item : ticket.outfit) {
        ok = ok && PutText(out, item);
    }
    const auto expiresAt = static_cast<uint64_t>(ticket.expiresAt);
    out.U32(static_cast<uint32_t>(expiresAt >> 32));
    out.U32(static_cast<uint32_t>(expiresAt));
    return ok ? std::optional<std::string>(out.Take()) : std::nullopt;
}

std::optional<MatchTicket> DecodeTicketPayload(std::string_view bytes) {
    WireReader in(bytes);
    if (in.U8() != kPayloadVersion) {
        return std::nullopt;
    }
    MatchTicket ticket;
    ticket.ticketId = TakeText(in);
    ticket.uid = TakeText(in);
    ticket.matchId = TakeText(in);
    ticket.seat = static_cast<int>(in.U16());
    ticket.name = TakeText(in);
    ticket.flag = TakeText(in);
    const uint32_t items = in.U8();
    if (items > kMaxTicketOutfitItems) {
        return std::nullopt;
    }
    for (uint32_t i = 0; i < items && in.Ok(); ++i) {
        ticket.outfit.push_back(TakeText(in));
    }
    // Read in a statement of its own, since | does not fix which operand is evaluated first.
    // Halves 1 and 2 give 4294967298.
    const uint64_t high = in.U32();
    ticket.expiresAt = static_cast<int64_t>((high << 32) | in.U32());
    if (!in.Done()) {
        return std::nullopt;
    }
    return ticket;
}

}  // namespace bumpfall
