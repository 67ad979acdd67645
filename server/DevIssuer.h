#pragma once

#include "RsaKey.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace bumpfall::server {

// header.payload.signature with the given header and claims, signed RS256.
std::string SignRs256Jwt(const nlohmann::json& header, const nlohmann::json& claims, const RsaKey& key);

// A development stand-in for Google's issuer: it signs ID tokens for any test account with a key
// made at start, directly or through the authorization-code flow with PKCE that the desktop client
// runs. Only ever on when the server is started with --dev-issuer.
class DevIssuer {
public:
    DevIssuer(std::string issuer, std::string audience);

    std::string IssueIdToken(const std::string& subject, const std::string& name, const std::string& email,
                             int64_t now, int64_t lifetimeSeconds) const;
    std::string JwksJson() const;
    const std::string& Issuer() const { return issuer_; }
    const std::string& Audience() const { return audience_; }

    // A single-use code, valid for a minute, for `subject` signing in through `redirectUri`;
    // `codeChallenge` is the base64url SHA-256 of the client's verifier.
    std::string NewAuthorizationCode(const std::string& subject, const std::string& redirectUri,
                                     const std::string& codeChallenge, int64_t now);
    // The ID token for a code, or none when the code is unknown, spent or expired, or the redirect
    // or the verifier differ from the ones it was made for.
    std::optional<std::string> RedeemAuthorizationCode(const std::string& code,
                                                       const std::string& redirectUri,
                                                       const std::string& codeVerifier, int64_t now);

private:
    std::string issuer_;
    std::string audience_;
    std::shared_ptr<RsaKey> key_;
    std::string kid_;

    struct PendingCode {
        std::string subject;
        std::string redirectUri;
        std::string codeChallenge;
        int64_t expiresAt;
    };
    std::mutex codesMutex_;
    std::map<std::string, PendingCode> codes_;
};

}  // namespace bumpfall::server
