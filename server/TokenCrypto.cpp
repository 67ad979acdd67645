/*
 * Turns random bytes, HMACs and digests into text tokens and ids on top of OpenSSL. Secret tokens
 * are 32 bytes, either random or an HMAC-SHA256, passed through the base64url encoder behind the
 * caller's prefix. Account ids draw on the same random source but map its bytes to letters and
 * digits. Failures reported by OpenSSL are thrown as std::runtime_error, while malformed base64url
 * gives an empty optional.
 */
#include "TokenCrypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <array>
#include <stdexcept>

namespace bumpfall::server {
namespace {

constexpr std::string_view kBase64UrlAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// The inverse of kBase64UrlAlphabet; -1 for anything outside it, '=' padding included.
int Base64UrlValue(char c) {
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 26;
    }
    if (c >= '0' && c <= '9') {
        return c - '0' + 52;
    }
    if (c == '-') {
        return 62;
    }
    if (c == '_') {
        return 63;
    }
    return -1;
}

}  // namespace

std::string Base64UrlEncode(std::string_view bytes) {
    std::string out;
    // Four characters for three bytes, rounded up: 32 bytes give (128 + 2) / 3 = 43.
    out.reserve((bytes.size() * 4 + 2) / 3);
    uint32_t buffer = 0;
    int bits = 0;
    for (const char c : bytes) {
        // Bits already written drop off the top of the unsigned buffer; the lowest `bits` of it
        // are still to be written.
        buffer = (buffer << 8) | static_cast<unsigned char>(c);
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            out.push_back(kBase64UrlAlphabet[(buffer >> bits) & 0x3F]);
        }
    }
    // One byte over leaves 2 bits and two leave 4; zeros on the right fill them up to a last
    // character. The single byte 0xFF becomes "_w".
    if (bits > 0) {
        out.push_back(kBase64UrlAlphabet[(buffer << (6 - bits)) & 0x3F]);
    }
    return out;
}

std::optional<std::string> Base64UrlDecode(std::string_view text) {
    // A lone character after full groups of four carries 6 bits, too few for a byte.
    if (text.size() % 4 == 1) {
        return std::nullopt;
    }
    std::string out;
    out.reserve(text.size() * 3 / 4);
    uint32_t buffer = 0;
    int bits = 0;
    for (const char c : text) {
        const int value = Base64UrlValue(c);
        if (value < 0) {
            return std::nullopt;
        }
        buffer = (buffer << 6) | static_cast<uint32_t>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((buffer >> bits) & 0xFF));
        }
    }
    // Leftover bits must be zero, so that each byte string has exactly one encoding.
    if ((buffer & ((1u << bits) - 1)) != 0) {
        // "_w" decodes to 0xFF, but "_x" leaves the bits 0001 over and is refused.
        return std::nullopt;
    }
    return out;
}

std::string RandomBytes(size_t byteCount) {
    std::string bytes(byteCount, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(byteCount)) != 1) {
        throw std::runtime_error("secure random source failed");
    }
    return bytes;
}

std::string NewSecretToken(std::string_view prefix) {
    return std::string(prefix) + Base64UrlEncode(RandomBytes(32));
}

std::string DerivedSecretToken(std::string_view prefix, std::string_view secret, std::string_view label,
                               std::string_view salt) {
    // The line break keeps label and salt apart: without it "a" + "bc" and "ab" + "c" would give
    // the same token.
    const std::string message = std::string(label) + "\n" + std::string(salt);
    std::array<unsigned char, EVP_MAX_MD_SIZE> mac{};
    unsigned int length = 0;
    if (HMAC(EVP_sha256(), secret.data(), static_cast<int>(secret.size()),
             reinterpret_cast<const unsigned char*>(message.data()), message.size(), mac.data(),
             &length) == nullptr) {
        throw std::runtime_error("hmac failed");
    }
    return std::string(prefix) +
           Base64UrlEncode(std::string_view(reinterpret_cast<const char*>(mac.data()), length));
}

std::string NewAccountId() {
    constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string id;
    id.reserve(28);
    // One batch of 32 bytes is usually enough; if more than four of them are rejected, another is
    // drawn.
    while (id.size() < 28) {
        for (const char c : RandomBytes(32)) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 248 && id.size() < 28) {  // 248 = 4 * 62: keeps the draw uniform
                // Bytes 248 to 255 would map to 'A' to 'H' a fifth time and favour those letters.
                id.push_back(kAlphabet[byte % 62]);
            }
        }
    }
    return id;
}

std::string Sha256Bytes(std::string_view data) {
    // Fetched once: EVP_sha256() looks the implementation up again on every digest.
    static EVP_MD* const sha256 = EVP_MD_fetch(nullptr, "SHA256", nullptr);
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (!sha256 || EVP_Digest(data.data(), data.size(), digest.data(), &length, sha256, nullptr) != 1) {
        throw std::runtime_error("sha256 failed");
    }
    return std::string(reinterpret_cast<const char*>(digest.data()), length);
}

std::string Sha256Hex(std::string_view data) {
    constexpr std::string_view kHex = "0123456789abcdef";
    std::string hex;
    for (const char c : Sha256Bytes(data)) {
        const auto byte = static_cast<unsigned char>(c);
        hex.push_back(kHex[byte >> 4]);
        hex.push_back(kHex[byte & 0xF]);
    }
    return hex;
}

bool ConstantTimeEquals(std::string_view a, std::string_view b) {
    // Compare digests so that the length of the secret does not leak either.
    const std::string da = Sha256Hex(a);
    const std::string db = Sha256Hex(b);
    // Both digests are 64 hex digits long, so da.size() bounds the read of either.
    return CRYPTO_memcmp(da.data(), db.data(), da.size()) == 0;
}

}  // namespace bumpfall::server
