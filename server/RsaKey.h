#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

typedef struct evp_pkey_st EVP_PKEY;

namespace bumpfall::server {

// An RSA key (public, or a key pair) for RS256: SHA-256 with PKCS #1 v1.5 padding.
class RsaKey {
public:
    // From the base64url modulus and exponent of a JWK; none when they do not make a key.
    static std::shared_ptr<RsaKey> FromJwk(std::string_view n, std::string_view e);
    // A fresh 2048-bit key pair.
    static std::shared_ptr<RsaKey> Generate();

    explicit RsaKey(EVP_PKEY* key) : key_(key) {}
    ~RsaKey();
    RsaKey(const RsaKey&) = delete;
    RsaKey& operator=(const RsaKey&) = delete;

    bool Verify(std::string_view message, std::string_view signature) const;
    // Needs the private half.
    std::string Sign(std::string_view message) const;
    // The public half as base64url modulus and exponent.
    std::string ModulusBase64Url() const;
    std::string ExponentBase64Url() const;

private:
    std::string PublicNumber(const char* name) const;

    EVP_PKEY* key_;
};

}  // namespace bumpfall::server
