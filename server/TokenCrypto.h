#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace bumpfall::server {

// Base64url without padding, as JWTs and our tokens use it.
std::string Base64UrlEncode(std::string_view bytes);
std::optional<std::string> Base64UrlDecode(std::string_view text);

// `byteCount` bytes from the system's secure random source.
std::string RandomBytes(size_t byteCount);

// A new opaque token: a prefix and 32 random bytes in base64url.
std::string NewSecretToken(std::string_view prefix);

// A token made from a secret and a salt: a prefix and base64url HMAC-SHA256(secret, label + salt).
// Whoever holds the secret and the salt can make it again; the salt alone tells nothing.
std::string DerivedSecretToken(std::string_view prefix, std::string_view secret, std::string_view label,
                               std::string_view salt);

// A new account id: 28 characters of [A-Za-z0-9].
std::string NewAccountId();

// SHA-256 as raw bytes, and in lower-case hex: how tokens are kept in storage.
std::string Sha256Bytes(std::string_view data);
std::string Sha256Hex(std::string_view data);

// Comparison whose time does not depend on where the texts differ.
bool ConstantTimeEquals(std::string_view a, std::string_view b);

}  // namespace bumpfall::server
