#pragma once

#include "MatchTicket.h"

#include <optional>
#include <string>
#include <string_view>

namespace bumpfall {

// The secret that signs and checks tickets, shared by the server and its arenas. Given as a setting;
// there is no built-in one.
class TicketKey {
public:
    static constexpr size_t kMinBytes = 32;

    // None when the secret is shorter than kMinBytes.
    static std::optional<TicketKey> FromSecret(std::string secret);

    const std::string& Bytes() const { return secret_; }

private:
    explicit TicketKey(std::string secret) : secret_(std::move(secret)) {}
    std::string secret_;
};

// A sealed ticket is base64 of its payload followed by the payload's HMAC-SHA256 under the key.
inline constexpr size_t kMaxSealedTicketChars = 8192;

// None when the ticket does not encode (a text or the outfit over its bound).
std::optional<std::string> SealTicket(const TicketKey& key, const MatchTicket& ticket);
// The payload of a sealed ticket whose signature holds; none for anything else. Says nothing of its
// expiry or use: TicketVerifier does.
std::optional<MatchTicket> UnsealTicket(const TicketKey& key, std::string_view sealed);

}  // namespace bumpfall
