/*
 * Signs JWTs with an RSA key generated when the issuer is constructed, and publishes the public
 * half as a JWKS under the same key id. ID tokens are issued directly or in exchange for an
 * authorization code. Pending codes live in a map behind a mutex, from NewAuthorizationCode until
 * they are redeemed or swept out after expiry.
 */
#include "DevIssuer.h"

#include "TokenCrypto.h"

namespace bumpfall::server {

std::string SignRs256Jwt(const nlohmann::json& header, const nlohmann::json& claims, const RsaKey& key) {
    // The signature covers exactly these bytes, dot included, so the same string is signed and
    // sent; dumping the JSON a second time is avoided.
    const std::string signingInput = Base64UrlEncode(header.dump()) + "." + Base64UrlEncode(claims.dump());
    return signingInput + "." + Base64UrlEncode(key.Sign(signingInput));
}

// Members are initialised in declaration order, and kid_ is computed from key_, so key_ must stay
// declared before it. The id is the first 16 hex digits of the modulus's SHA-256, so a new key
// brings a new id.
DevIssuer::DevIssuer(std::string issuer, std::string audience)
    : issuer_(std::move(issuer)),
      audience_(std::move(audience)),
      key_(RsaKey::Generate()),
      kid_(Sha256Hex(key_->ModulusBase64Url()).substr(0, 16)) {}

std::string DevIssuer::IssueIdToken(const std::string& subject, const std::string& name,
                                    const std::string& email, int64_t now, int64_t lifetimeSeconds) const {
    nlohmann::json claims = {{"iss", issuer_}, {"aud", audience_}, {"azp", audience_},
                             {"sub", subject}, {"iat", now},       {"exp", now + lifetimeSeconds}};
    // An empty name or email leaves its claim out altogether instead of sending an empty text.
    if (!name.empty()) {
        claims["name"] = name;
    }
    if (!email.empty()) {
        claims["email"] = email;
        claims["email_verified"] = true;
    }
    return SignRs256Jwt({{"alg", "RS256"}, {"kid", kid_}, {"typ", "JWT"}}, claims, *key_);
}

std::string DevIssuer::JwksJson() const {
    return nlohmann::json{{"keys",
                           {{{"kty", "RSA"},
                             {"alg", "RS256"},
                             {"use", "sig"},
                             {"kid", kid_},
                             {"n", key_->ModulusBase64Url()},
                             {"e", key_->ExponentBase64Url()}}}}}
        .dump();
}

std::string DevIssuer::NewAuthorizationCode(const std::string& subject, const std::string& redirectUri,
                                            const std::string& codeChallenge, int64_t now) {
    const std::string code = NewSecretToken("dev_");
    std::lock_guard lock(codesMutex_);
    // Codes that were never redeemed are dropped only here, when the next one is made. A code made
    // at 1000 expires at 1060: it still works at 1059 and is refused at 1060.
    std::erase_if(codes_, [now](const auto& entry) { return entry.second.expiresAt <= now; });
    codes_[code] = {subject, redirectUri, codeChallenge, now + 60};
    return code;
}

std::optional<std::string> DevIssuer::RedeemAuthorizationCode(const std::string& code,
                                                              const std::string& redirectUri,
                                                              const std::string& codeVerifier, int64_t now) {
    PendingCode pending;
    {
        // Finding and erasing happen under one lock, so two requests with the same code cannot
        // both get it. Hashing and signing work on the copy, after the lock is released.
        std::lock_guard lock(codesMutex_);
        const auto found = codes_.find(code);
        if (found == codes_.end()) {
            return std::nullopt;
        }
        pending = found->second;
        codes_.erase(found);  // spent even when the rest does not match
    }
    const std::string challenge = Base64UrlEncode(Sha256Bytes(codeVerifier));
    if (pending.expiresAt <= now || pending.redirectUri != redirectUri ||
        !ConstantTimeEquals(challenge, pending.codeChallenge)) {
        return std::nullopt;
    }
    // The subject doubles as the name, and the empty email keeps both email claims out of the
    // token.
    return IssueIdToken(pending.subject, pending.subject, "", now, 3600);
}

}  // namespace bumpfall::server
