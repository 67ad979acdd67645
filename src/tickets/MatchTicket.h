#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bumpfall {

// What a ticket lets its holder do: take one seat of one match, as one fighter, until it expires.
struct MatchTicket {
    std::string ticketId;  // random; an arena admits each id once
    std::string uid;       // the account
    std::string matchId;
    int seat = 0;
    std::string name;                 // the fighter's name tag
    std::string flag;                 // its country code
    std::vector<std::string> outfit;  // the worn item ids, in slot order
    int64_t expiresAt = 0;            // Unix seconds
};

// Each text of a ticket holds at most this many bytes, and the outfit at most this many ids.
inline constexpr size_t kMaxTicketTextBytes = 255;
inline constexpr size_t kMaxTicketOutfitItems = 16;

// The ticket's fields as bytes (a version, then each field length-prefixed); none when a text or the
// outfit is over its bound.
std::optional<std::string> EncodeTicketPayload(const MatchTicket& ticket);
// Reads what EncodeTicketPayload wrote; none for any other bytes, a truncated or padded payload included.
std::optional<MatchTicket> DecodeTicketPayload(std::string_view bytes);

}  // namespace bumpfall
