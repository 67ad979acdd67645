/*
 * Decides whether an ID token is accepted, and turns an accepted one into a storage key with a
 * name and email. Verify splits the token, decodes its parts, lets the issuer named in the payload
 * pick the key set and audience, checks the signature, and then weighs the claims. The first
 * failed check ends the work with a refusal, so later steps may rely on the earlier ones.
 */
#include "IdTokenVerifier.h"

#include "TokenCrypto.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace bumpfall::server {
namespace {

IdTokenResult Refuse(std::string reason, std::string error = "invalid_id_token") {
    IdTokenResult result;
    result.error = std::move(error);
    result.reason = std::move(reason);
    return result;
}

// A claim that is missing or not text reads as empty, so callers treat both alike.
std::string TextClaim(const nlohmann::json& claims, const char* name) {
    const auto found = claims.find(name);
    return found != claims.end() && found->is_string() ? found->get<std::string>() : std::string();
}

bool Contains(const std::vector<std::string>& list, const std::string& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

IdTokenVerifier::IdTokenVerifier(std::vector<TrustedIssuer> issuers, int64_t clockSkewSeconds)
    : issuers_(std::move(issuers)), clockSkewSeconds_(clockSkewSeconds) {}

IdTokenResult IdTokenVerifier::Verify(const std::string& token, int64_t now) const {
    const auto firstDot = token.find('.');
    // A missing first dot passes npos on, so the test below covers too few dots; a third dot is
    // refused as well.
    const auto secondDot = firstDot == std::string::npos ? firstDot : token.find('.', firstDot + 1);
    if (secondDot == std::string::npos || token.find('.', secondDot + 1) != std::string::npos) {
        return Refuse("not three segments");
    }
    const auto headerText = Base64UrlDecode(std::string_view(token).substr(0, firstDot));
    const auto payloadText =
        Base64UrlDecode(std::string_view(token).substr(firstDot + 1, secondDot - firstDot - 1));
    const auto signature = Base64UrlDecode(std::string_view(token).substr(secondDot + 1));
    if (!headerText || !payloadText || !signature) {
        return Refuse("bad encoding");
    }
    // With exceptions off, malformed JSON gives a discarded value, which is no object and so fails
    // the next check.
    const auto header = nlohmann::json::parse(*headerText, nullptr, false);
    const auto claims = nlohmann::json::parse(*payloadText, nullptr, false);
    if (!header.is_object() || !claims.is_object()) {
        return Refuse("bad JSON");
    }
    if (TextClaim(header, "alg") != "RS256") {
        return Refuse("algorithm not RS256");
    }
    const std::string kid = TextClaim(header, "kid");
    if (kid.empty()) {
        return Refuse("no key id");
    }

    // The issuer picks the key set; nothing else of the payload is believed before the signature.
    const std::string iss = TextClaim(claims, "iss");
    const auto issuer = std::find_if(issuers_.begin(), issuers_.end(),
                                     [&iss](const TrustedIssuer& t) { return Contains(t.issuers, iss); });
    if (issuer == issuers_.end()) {
        return Refuse("unknown issuer");
    }
    const auto key = issuer->keys->Find(kid, now);
    if (!key) {
        return Refuse("unknown key id");
    }
    // The signature covers the first two segments as sent, dot included, not their decoded text.
    if (!key->Verify(std::string_view(token).substr(0, secondDot), *signature)) {
        return Refuse("bad signature");
    }

    // The audience may be one text or a list; in a list one matching entry is enough.
    const auto aud = claims.find("aud");
    const bool audienceOk =
        aud != claims.end() &&
        ((aud->is_string() && aud->get<std::string>() == issuer->audience) ||
         (aud->is_array() && std::any_of(aud->begin(), aud->end(), [&issuer](const nlohmann::json& a) {
              return a.is_string() && a.get<std::string>() == issuer->audience;
          })));
    if (!audienceOk) {
        return Refuse("wrong audience");
    }
    // azp may be absent, but once present it must match; a value that is not text is compared as
    // empty.
    if (claims.contains("azp")) {
        const std::string azp = TextClaim(claims, "azp");
        if (azp != issuer->audience && !Contains(issuer->authorizedParties, azp)) {
            return Refuse("wrong authorized party");
        }
    }
    const std::string sub = TextClaim(claims, "sub");
    if (sub.empty() || sub.find('\0') != std::string::npos) {
        return Refuse("no subject, or one holding U+0000");
    }
    const auto exp = claims.find("exp");
    const auto iat = claims.find("iat");
    if (exp == claims.end() || !exp->is_number() || iat == claims.end() || !iat->is_number()) {
        return Refuse("no exp or iat");
    }
    // With now 1000 and a skew of 60, exp 940 is expired and 941 still passes; iat 1060 passes and
    // 1061 is refused.
    if (exp->get<double>() <= static_cast<double>(now - clockSkewSeconds_)) {
        return Refuse("expired", "token_expired");
    }
    if (iat->get<double>() > static_cast<double>(now + clockSkewSeconds_)) {
        return Refuse("issued in the future");
    }

    IdTokenResult result;
    result.ok = true;
    result.token = {issuer->subjectPrefix + sub, TextClaim(claims, "name"), TextClaim(claims, "email")};
    return result;
}

}  // namespace bumpfall::server
