#pragma once

#include "JwksCache.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace bumpfall::server {

// One issuer whose ID tokens we accept.
struct TrustedIssuer {
    std::vector<std::string> issuers;            // accepted "iss" values, compared exactly
    std::string audience;                        // our client id: "aud" must be it
    std::vector<std::string> authorizedParties;  // accepted "azp" besides the audience
    std::shared_ptr<JwksCache> keys;
    std::string subjectPrefix;  // keeps subjects of different issuers apart in storage
};

struct VerifiedIdToken {
    std::string subject;  // stable identity key, with the issuer's prefix
    std::string name;
    std::string email;
};

struct IdTokenResult {
    bool ok = false;
    std::string error;  // "token_expired" or "invalid_id_token"
    std::string reason;
    VerifiedIdToken token;
};

// Checks an OpenID Connect ID token in full: RS256 only, a known key, the signature, then
// iss, aud, azp, sub, exp and iat.
class IdTokenVerifier {
public:
    IdTokenVerifier(std::vector<TrustedIssuer> issuers, int64_t clockSkewSeconds);

    IdTokenResult Verify(const std::string& token, int64_t now) const;
    bool Empty() const { return issuers_.empty(); }

private:
    std::vector<TrustedIssuer> issuers_;
    int64_t clockSkewSeconds_;
};

}  // namespace bumpfall::server
