#pragma once

#include "RsaKey.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <string>

namespace bumpfall::server {

// header.payload.signature with the given header and claims, signed RS256.
std::string SignRs256Jwt(const nlohmann::json& header, const nlohmann::json& claims, const RsaKey& key);

// A development stand-in for Google's issuer: it signs ID tokens for any test account with a key
// made at start. Only ever on when the server is started with --dev-issuer.
class DevIssuer {
public:
    DevIssuer(std::string issuer, std::string audience);

    std::string IssueIdToken(const std::string& subject, const std::string& name, const std::string& email,
                             int64_t now, int64_t lifetimeSeconds) const;
    std::string JwksJson() const;
    const std::string& Issuer() const { return issuer_; }

private:
    std::string issuer_;
    std::string audience_;
    std::shared_ptr<RsaKey> key_;
    std::string kid_;
};

}  // namespace bumpfall::server
