/*
 * Registers the development issuer's HTTP routes: key set, discovery document, authorization-code
 * flow and direct ID tokens. In the flow, /dev/authorize checks the request, stores the PKCE
 * challenge with a new code and redirects back to the client, which trades the code and its
 * verifier for a token at /dev/token. The handlers look up ctx.devIssuer on each request, so it
 * has to be set before the first one is served. /dev/id-token skips the flow and signs whatever
 * subject, name and email the JSON body gives.
 */
#include "HttpApi.h"
#include "LoopbackRedirect.h"
#include "Routes.h"

#include <algorithm>
#include <cctype>

namespace bumpfall::server {
namespace {

std::string PercentEncode(const std::string& text) {
    constexpr std::string_view kHex = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        // A plain char may be negative, which isalnum does not accept and which would give a wrong
        // table index after the shift.
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(c);
        } else {
            // The high four bits give the first digit and the low four the second: "/" is 0x2F and
            // becomes %2F.
            out += {'%', kHex[byte >> 4], kHex[byte & 0xF]};
        }
    }
    return out;
}

// Test account names arrive in a query: printable ASCII keeps them out of trouble in tokens and logs.
bool IsTestAccountName(const std::string& name) {
    // The lower bound also shuts out the space, 0x20. Bytes from 0x80 up fail whether char is
    // signed, and so negative, or unsigned.
    return !name.empty() && name.size() <= 255 &&
           std::all_of(name.begin(), name.end(), [](char c) { return c > 0x20 && c < 0x7F; });
}

// The longest lifetime /dev/id-token grants, 86400 seconds.
constexpr int64_t kMaxIdTokenSeconds = 24 * 3600;

}  // namespace

void AddDevIssuerRoutes(Router& server, ServerContext& ctx) {
    server.Get("/dev/jwks", [&ctx](const HttpRequest&, HttpResponse& res) {
        res.set_content(ctx.devIssuer->JwksJson(), "application/json");
    });

    server.Get("/dev/.well-known/openid-configuration", [&ctx](const HttpRequest&, HttpResponse& res) {
        const std::string& issuer = ctx.devIssuer->Issuer();
        SendJson(res, 200,
                 {{"issuer", issuer},
                  {"jwks_uri", issuer + "/jwks"},
                  {"id_token_signing_alg_values_supported", {"RS256"}}});
    });

    // The desktop flow: the browser lands here and goes straight back to the loopback redirect
    // with a code; `login_hint` names the test account (default "dev-player").
    server.Get("/dev/authorize", [&ctx](const HttpRequest& req, HttpResponse& res) {
        const std::string redirect = req.get_param_value("redirect_uri");
        // Checked before anything else, and answered here instead of by a redirect: the browser is
        // sent to the given address only once it has passed the loopback test.
        if (req.get_param_value("client_id") != ctx.devIssuer->Audience() || !IsLoopbackRedirect(redirect)) {
            SendError(res, 400, "invalid_request",
                      "unknown client_id, or redirect_uri not a loopback http address");
            return;
        }
        // The code is bound to its challenge, so a request without one is refused; S256 is the
        // sole method because redeeming compares SHA-256 hashes.
        if (req.get_param_value("response_type") != "code" || req.get_param_value("code_challenge").empty() ||
            req.get_param_value("code_challenge_method") != "S256") {
            SendError(res, 400, "invalid_request", "needs response_type=code and an S256 code_challenge");
            return;
        }
        const std::string hint =
            req.has_param("login_hint") ? req.get_param_value("login_hint") : "dev-player";
        if (!IsTestAccountName(hint)) {
            SendError(res, 400, "invalid_request", "login_hint must be 1 to 255 printable ASCII characters");
            return;
        }
        const std::string code = ctx.devIssuer->NewAuthorizationCode(
            hint, redirect, req.get_param_value("code_challenge"), ctx.clock());
        // A redirect that already has a query gets the code added to it: "/cb" becomes
        // "/cb?code=..." and "/cb?a=1" becomes "/cb?a=1&code=...".
        std::string location =
            redirect + (redirect.find('?') == std::string::npos ? "?" : "&") + "code=" + code;
        if (req.has_param("state")) {
            // The state is the client's own text, returned so that it can match the answer to its
            // request. Encoding keeps it one parameter: "a&b" goes out as "a%26b".
            location += "&state=" + PercentEncode(req.get_param_value("state"));
        }
        res.set_redirect(location);
    });

    // Form fields grant_type=authorization_code, code, redirect_uri, code_verifier.
    server.Post("/dev/token", [&ctx](const HttpRequest& req, HttpResponse& res) {
        // The code is looked up only when the grant type is right, so a request with another type
        // does not spend it. The redirect_uri must be the same text as at /dev/authorize.
        const auto idToken = req.get_param_value("grant_type") == "authorization_code"
                                 ? ctx.devIssuer->RedeemAuthorizationCode(
                                       req.get_param_value("code"), req.get_param_value("redirect_uri"),
                                       req.get_param_value("code_verifier"), ctx.clock())
                                 : std::nullopt;
        // A wrong grant type, an unknown or expired code and a mismatched verifier all give the
        // same answer.
        if (!idToken) {
            SendJson(res, 400, {{"error", "invalid_grant"}});
            return;
        }
        // expires_in repeats the 3600 seconds that RedeemAuthorizationCode puts into the token;
        // the two must change together.
        SendJson(res, 200, {{"id_token", *idToken}, {"token_type", "Bearer"}, {"expires_in", 3600}});
    });

    // An ID token for any test account: {"sub": "...", "name"?: "...", "email"?: "...", "expiresIn"?:
    // seconds}.
    server.Post("/dev/id-token", [&ctx](const HttpRequest& req, HttpResponse& res) {
        const auto body = ParseJsonBody(req, res);
        if (!body) {
            return;
        }
        if (!body->is_object()) {
            SendError(res, 400, "invalid_request", "the body must be a JSON object");
            return;
        }
        // The json value() call used below throws when a key holds another type, so types are
        // checked first. A null counts as another type and is refused; a missing key is fine.
        for (const char* name : {"sub", "name", "email"}) {
            if (body->contains(name) && !(*body)[name].is_string()) {
                SendError(res, 400, "invalid_request", std::string("\"") + name + "\" must be a text");
                return;
            }
        }
        const auto text = [&body](const char* name) { return body->value(name, std::string()); };
        const std::string subject = text("sub");
        // A missing "sub" arrives here as an empty text, so this covers both cases.
        if (subject.empty() || subject.size() > 255) {
            SendError(res, 400, "invalid_request", "\"sub\" must be a text of 1 to 255 bytes");
            return;
        }
        int64_t lifetime = 3600;
        if (body->contains("expiresIn")) {
            const auto& expiresIn = (*body)["expiresIn"];
            // Whole positive seconds parse as unsigned; negative ones and fractions are refused with them.
            if (!expiresIn.is_number_unsigned() || expiresIn.get<uint64_t>() < 1 ||
                expiresIn.get<uint64_t>() > static_cast<uint64_t>(kMaxIdTokenSeconds)) {
                SendError(
                    res, 400, "invalid_request",
                    "\"expiresIn\" must be whole seconds from 1 to " + std::to_string(kMaxIdTokenSeconds));
                return;
            }
            // The limits were compared as unsigned, so a huge number was refused before this
            // signed read; what is left is 1 to 86400.
            lifetime = expiresIn.get<int64_t>();
        }
        SendJson(res, 200,
                 {{"idToken", ctx.devIssuer->IssueIdToken(subject, text("name"), text("email"), ctx.clock(),
                                                          lifetime)}});
    });
}

}  // namespace bumpfall::server
