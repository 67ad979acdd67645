/*
 * Tests ID token verification and the key cache behind it without a network: a lambda plays the
 * fetch and returns a key set built from freshly generated RSA keys. Tokens are signed here and
 * handed to IdTokenVerifier, which gets its keys from a JwksCache by key id. The current time is
 * an argument of the calls, so expiry, clock skew and refetching are tested by adding seconds to
 * kNow instead of waiting.
 */
#include "DevIssuer.h"
#include "IdTokenVerifier.h"
#include "TokenCrypto.h"

#include <gtest/gtest.h>

#include <functional>

namespace bumpfall::server {
namespace {

using nlohmann::json;

// In seconds, like the iat and exp claims. Times in the tests are offsets from it, so the real
// clock plays no part.
constexpr int64_t kNow = 1800000000;

// Builds the JSON key set an issuer would publish, one entry per key id, holding only the public
// modulus and exponent.
std::string KeySet(const std::map<std::string, std::shared_ptr<RsaKey>>& keys) {
    json set = {{"keys", json::array()}};
    for (const auto& [kid, key] : keys) {
        set["keys"].push_back({{"kty", "RSA"},
                               {"alg", "RS256"},
                               {"use", "sig"},
                               {"kid", kid},
                               {"n", key->ModulusBase64Url()},
                               {"e", key->ExponentBase64Url()}});
    }
    return set.dump();
}

// One variation of a valid token. The change edits the header and claims before signing, and error
// stays empty for tokens that must be accepted.
struct Case {
    const char* what;
    std::function<void(json& header, json& claims)> change;
    bool ok;
    const char* error = "";
};

TEST(IdTokenVerifierTest, ChecksEveryPartOfTheToken) {
    // Being static, the key can be used in the fetch lambda below without a capture.
    static const auto key = RsaKey::Generate();
    auto cache = std::make_shared<JwksCache>(
        "https://issuer.test/keys",
        [](const std::string&) {
            return std::optional<std::string>(KeySet({{"k1", key}}));
        },
        60);
    // The prefix "g:" is put before the token's subject in the result, and the last 60 is the
    // clock skew in seconds.
    const IdTokenVerifier verifier({{{"https://issuer.test"}, "client-1", {"android-client"}, cache, "g:"}},
                                   60);

    // With a skew of 60, an exp of kNow - 61 is too old while kNow - 30 still passes, and an iat
    // of kNow + 120 is refused while kNow + 30 passes. Expiry has an error of its own; the other
    // refusals share one.
    const std::vector<Case> cases = {
        {"valid", [](json&, json&) {}, true},
        {"HMAC algorithm", [](json& h, json&) { h["alg"] = "HS256"; }, false, "invalid_id_token"},
        {"no algorithm", [](json& h, json&) { h["alg"] = "none"; }, false, "invalid_id_token"},
        {"no key id", [](json& h, json&) { h.erase("kid"); }, false, "invalid_id_token"},
        {"unknown key id", [](json& h, json&) { h["kid"] = "k2"; }, false, "invalid_id_token"},
        {"other issuer", [](json&, json& c) { c["iss"] = "https://evil.test"; }, false, "invalid_id_token"},
        {"issuer differing in case", [](json&, json& c) { c["iss"] = "https://Issuer.test"; }, false,
         "invalid_id_token"},
        {"other audience", [](json&, json& c) { c["aud"] = "client-2"; }, false, "invalid_id_token"},
        {"audience list with ours",
         [](json&, json& c) {
             c["aud"] = {"client-2", "client-1"};
         },
         true},
        {"other authorized party", [](json&, json& c) { c["azp"] = "client-2"; }, false, "invalid_id_token"},
        {"accepted authorized party", [](json&, json& c) { c["azp"] = "android-client"; }, true},
        {"no authorized party", [](json&, json& c) { c.erase("azp"); }, true},
        {"empty subject", [](json&, json& c) { c["sub"] = ""; }, false, "invalid_id_token"},
        {"numeric subject", [](json&, json& c) { c["sub"] = 1234; }, false, "invalid_id_token"},
        // Two subjects that differ only after a NUL would be one account where texts end there.
        {"subject holding NUL",
         [](json&, json& c) { c["sub"] = std::string("110248495921238986420\0other", 27); }, false,
         "invalid_id_token"},
        {"expired beyond the skew", [](json&, json& c) { c["exp"] = kNow - 61; }, false, "token_expired"},
        {"expired within the skew", [](json&, json& c) { c["exp"] = kNow - 30; }, true},
        {"issued in the future", [](json&, json& c) { c["iat"] = kNow + 120; }, false, "invalid_id_token"},
        {"issued within the skew", [](json&, json& c) { c["iat"] = kNow + 30; }, true},
        {"no expiry", [](json&, json& c) { c.erase("exp"); }, false, "invalid_id_token"},
        {"no issue time", [](json&, json& c) { c.erase("iat"); }, false, "invalid_id_token"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        json header = {{"alg", "RS256"}, {"kid", "k1"}, {"typ", "JWT"}};
        json claims = {{"iss", "https://issuer.test"},   {"aud", "client-1"}, {"azp", "client-1"},
                       {"sub", "110248495921238986420"}, {"iat", kNow - 10},  {"exp", kNow + 3600}};
        c.change(header, claims);
        // Signing follows the change, so the signature covers the edited header and claims and
        // does not itself cause the refusal of an edited claim.
        const IdTokenResult result = verifier.Verify(SignRs256Jwt(header, claims, *key), kNow);
        EXPECT_EQ(result.ok, c.ok) << result.reason;
        EXPECT_EQ(result.error, c.error);
        if (c.ok) {
            EXPECT_EQ(result.token.subject, "g:110248495921238986420");
        }
    }
}

TEST(IdTokenVerifierTest, RefusesBadSignaturesAndShapes) {
    // The verifier below knows only this key; the forger's key signs under the same id, k1, but is
    // never published.
    const auto key = RsaKey::Generate();
    const auto forger = RsaKey::Generate();
    auto cache = std::make_shared<JwksCache>(
        "u",
        [&key](const std::string&) {
            return std::optional<std::string>(KeySet({{"k1", key}}));
        },
        60);
    const IdTokenVerifier verifier({{{"iss"}, "aud", {}, cache, ""}}, 60);
    const json header = {{"alg", "RS256"}, {"kid", "k1"}};
    const json claims = {{"iss", "iss"}, {"aud", "aud"}, {"sub", "s"}, {"iat", kNow}, {"exp", kNow + 60}};
    const std::string good = SignRs256Jwt(header, claims, *key);
    // The untouched token has to pass first, or the refusals below would prove nothing.
    ASSERT_TRUE(verifier.Verify(good, kNow).ok);

    json otherClaims = claims;
    otherClaims["sub"] = "someone-else";
    // Keeps the header and the signature of the good token and puts other claims between them, so
    // h.p.s becomes h.q.s with a signature made for p.
    const std::string swappedPayload = good.substr(0, good.find('.') + 1) +
                                       Base64UrlEncode(otherClaims.dump()) + good.substr(good.rfind('.'));
    // In order: signed by the wrong key, claims swapped, a fourth part added, the signature cut
    // off, three parts that are no token, and nothing at all.
    for (const std::string& token : {SignRs256Jwt(header, claims, *forger), swappedPayload, good + ".x",
                                     good.substr(0, good.rfind('.')), std::string("a.b.c"), std::string()}) {
        EXPECT_FALSE(verifier.Verify(token, kNow).ok) << token;
    }
}

TEST(JwksCacheTest, UnknownKeyIdsFetchAtMostOncePerInterval) {
    const auto k1 = RsaKey::Generate();
    const auto k2 = RsaKey::Generate();
    int fetches = 0;
    // The fetch lambda reads this by reference, so assigning a new key set changes what the next
    // fetch returns.
    std::string published = KeySet({{"k1", k1}});
    JwksCache cache(
        "u",
        [&](const std::string&) {
            ++fetches;
            return std::optional<std::string>(published);
        },
        60);

    EXPECT_NE(cache.Find("k1", kNow), nullptr);
    EXPECT_EQ(fetches, 1);
    // The set was fetched at kNow, so 1 and 30 seconds later the 60-second interval still holds
    // and unknown ids are answered without a fetch. Otherwise made-up key ids could cause a
    // request each.
    EXPECT_EQ(cache.Find("forged", kNow + 1), nullptr);
    EXPECT_EQ(cache.Find("forged", kNow + 30), nullptr);
    EXPECT_EQ(fetches, 1);

    published = KeySet({{"k2", k2}});  // the issuer rotates its key
    // 61 seconds after the first fetch the interval is over, so the unknown k2 causes the second
    // one. The new set replaces the old one whole.
    EXPECT_NE(cache.Find("k2", kNow + 61), nullptr);
    EXPECT_EQ(fetches, 2);
    EXPECT_EQ(cache.Find("k1", kNow + 62), nullptr);  // withdrawn keys go with the refetch
    EXPECT_NE(cache.Find("k2", kNow + 62), nullptr);
    EXPECT_EQ(fetches, 2);

    // Old keys are fetched again even when the id is known, so a withdrawal takes effect.
    EXPECT_NE(cache.Find("k2", kNow + 61 + 3600), nullptr);
    // The last fetch was at kNow + 61, so the set is 3600 seconds old here and even the known k2
    // leads to a third fetch.
    EXPECT_EQ(fetches, 3);
}

TEST(JwksCacheTest, KeepsItsKeysWhenTheIssuerIsUnreachable) {
    const auto k1 = RsaKey::Generate();
    bool reachable = true;
    JwksCache cache(
        "u",
        [&](const std::string&) {
            return reachable ? std::optional<std::string>(KeySet({{"k1", k1}})) : std::nullopt;
        },
        60);
    ASSERT_NE(cache.Find("k1", kNow), nullptr);
    reachable = false;
    // After 4000 seconds the set is old enough for a refetch, which now yields nullopt. The old
    // keys have to stay usable, or an outage at the issuer would stop sign-ins.
    EXPECT_NE(cache.Find("k1", kNow + 4000), nullptr);
}

}  // namespace
}  // namespace bumpfall::server
