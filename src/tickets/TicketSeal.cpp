/*
 * Signs a ticket and checks the signature. Sealing encodes the payload, appends its MAC and turns
 * both into base64 text; unsealing undoes these steps backwards and parses the payload only after
 * the MAC matches. Both sides need the same key.
 */
#include "TicketSeal.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace bumpfall {
namespace {

constexpr size_t kMacBytes = 32;

std::string Mac(const TicketKey& key, std::string_view payload) {
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    HMAC(EVP_sha256(), key.Bytes().data(), static_cast<int>(key.Bytes().size()),
         reinterpret_cast<const unsigned char*>(payload.data()), payload.size(), mac, &size);
    return std::string(reinterpret_cast<const char*>(mac), size);
}

std::string Base64(std::string_view bytes) {
    // Four characters per started group of three bytes: 33 bytes give 44. EVP_EncodeBlock also
    // writes a closing zero, which lands on the string's own terminator.
    std::string text(4 * ((bytes.size() + 2) / 3), '\0');
    EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                    reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    return text;
}

std::optional<std::string> FromBase64(std::string_view text) {
    if (text.empty() || text.size() % 4 != 0) {
        return std::nullopt;
    }
    std::string bytes(3 * text.size() / 4, '\0');
    const int size =
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (size < 0) {
        return std::nullopt;
    }
    // The block decoder counts the padding as zero bytes.
    const size_t padding = text.size() - text.find_last_not_of('=') - 1;
    // A text of only = signs counts whole as padding and stops here. QQ== decodes to 3 bytes, less
    // 2 of padding, leaving 1.
    if (padding > 2) {
        return std::nullopt;
    }
    bytes.resize(static_cast<size_t>(size) - padding);
    return bytes;
}

}  // namespace

std::optional<TicketKey> TicketKey::FromSecret(std::string secret) {
    if (secret.size() < kMinBytes) {
        return std::nullopt;
    }
    return TicketKey(std::move(secret));
}

std::optional<std::string> SealTicket(const TicketKey& key, const MatchTicket& ticket) {
    const auto payload = EncodeTicketPayload(ticket);
    if (!payload) {
        return std::nullopt;
    }
    return Base64(*payload + Mac(key, *payload));
}

std::optional<MatchTicket> UnsealTicket(const TicketKey& key, std::string_view sealed) {
    // The largest ticket that encodes takes 5388 payload bytes and 32 of MAC, 7228 characters, so
    // it stays within the limit.
    if (sealed.size() > kMaxSealedTicketChars) {
        return std::nullopt;
    }
    const auto bytes = FromBase64(sealed);
    if (!bytes || bytes->size() <= kMacBytes) {
        return std::nullopt;
    }
    const std::string_view payload = std::string_view(*bytes).substr(0, bytes->size() - kMacBytes);
    const std::string expected = Mac(key, payload);
    // The comparison takes the same time wherever the bytes differ, so timing does not tell how
    // much of a wrong MAC matched.
    if (CRYPTO_memcmp(expected.data(), bytes->data() + payload.size(), kMacBytes) != 0) {
        return std::nullopt;
    }
    return DecodeTicketPayload(payload);
}

}  // namespace bumpfall
