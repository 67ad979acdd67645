/*
 * Holds what the route handlers share: JSON and error answers, body parsing, the client's address
 * and bearer-token authentication. Helpers that return an optional fill in the error response
 * themselves when they return none, so the caller must stop there. Authenticate also notes the
 * account in a thread-local, which the access log reads later on the same thread.
 */
#include "HttpApi.h"

#include "JsonTexts.h"
#include "TokenCrypto.h"

namespace bumpfall::server {
namespace {

thread_local std::string requestAccount;

}  // namespace

void SendJson(HttpResponse& res, int status, const nlohmann::json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

void SendError(HttpResponse& res, int status, const std::string& code, const std::string& message) {
    SendJson(res, status, {{"error", code}, {"message", message}});
}

void SendFailure(HttpResponse& res) {
    // Starts from a fresh response, so headers or content set before the failure do not go out
    // with the 500.
    res = HttpResponse();
    SendError(res, 500, "internal", "the server failed to serve the request");
}

WriteDone AnswerWhenWritten(ServerContext& ctx, const HttpRequest& req, HttpResponse& res,
                            const nlohmann::json& body) {
    // The callback may run after the route has returned, so it keeps its own copies of the request
    // line and the answer text and no reference to req or res. Defer is called right here, so from
    // this point the answer has to come through the callback.
    return [&ctx, request = req.method + " " + req.path, reply = res.Defer(),
            text = body.dump()](std::exception_ptr failure) {
        HttpResponse answer;
        if (failure) {
            try {
                std::rethrow_exception(failure);
            } catch (const std::exception& e) {
                ctx.log.Note("failure in " + request + ": " + e.what());
            }
            SendFailure(answer);
        } else {
            answer.set_content(text, "application/json");
        }
        reply(std::move(answer));
    };
}

std::optional<nlohmann::json> ParseJsonBody(const HttpRequest& req, HttpResponse& res) {
    // With exceptions off, bad JSON gives a discarded value instead of throwing, and becomes a 400
    // here, not a 500.
    auto body = nlohmann::json::parse(req.body, nullptr, false);
    if (body.is_discarded()) {
        SendError(res, 400, "malformed_json", "the request body is not valid JSON");
        return std::nullopt;
    }
    if (HoldsNul(body)) {
        SendError(res, 400, "invalid_value", "texts may not hold U+0000");
        return std::nullopt;
    }
    return body;
}

std::string ClientAddress(const ServerContext& ctx, const HttpRequest& req) {
    if (!ctx.settings.trustedProxy.empty() && req.remote_addr == ctx.settings.trustedProxy &&
        req.has_header("X-Forwarded-For")) {
        // The proxy appends the peer it saw, to the last of the header's lines; every entry before
        // it, on any line, is the client's own claim.
        const std::string chain = req.joined_header_value("X-Forwarded-For");
        // "a, b" gives " b", which is trimmed to "b"; without a comma the whole text is used. If
        // only blanks are left, the peer's own address is returned.
        std::string last = chain.substr(chain.rfind(',') == std::string::npos ? 0 : chain.rfind(',') + 1);
        last.erase(0, last.find_first_not_of(" \t"));
        last.erase(last.find_last_not_of(" \t") + 1);
        if (!last.empty()) {
            return last;
        }
    }
    return req.remote_addr;
}

std::optional<std::string> Authenticate(ServerContext& ctx, const HttpRequest& req, HttpResponse& res) {
    const std::string header = req.get_header_value("Authorization");
    constexpr std::string_view kBearer = "Bearer ";
    // "Bearer " with nothing after it is refused too, and the scheme is compared case-sensitively.
    if (header.size() <= kBearer.size() || header.compare(0, kBearer.size(), kBearer) != 0) {
        SendError(res, 401, "unauthenticated", "an access token is needed: Authorization: Bearer <token>");
        return std::nullopt;
    }
    // The store is asked for the token's SHA-256 in hex, so the token itself is not passed to it.
    const auto grant = ctx.store.FindAccess(Sha256Hex(header.substr(kBearer.size())));
    if (!grant) {
        SendError(res, 401, "invalid_token", "the access token is not known or was revoked");
        return std::nullopt;
    }
    // A token is already expired in the very second of its expiry time.
    if (grant->accessExpiresAt <= ctx.clock()) {
        SendError(res, 401, "token_expired", "the access token has expired; refresh it");
        return std::nullopt;
    }
    // Noted before the account limit, so a request refused with 429 is still logged under its
    // account; unknown and expired tokens leave it empty.
    NoteRequestAccount(grant->uid);
    int retryAfter = 0;
    if (!ctx.accountLimiter.Allow(grant->uid, retryAfter)) {
        res.set_header("Retry-After", std::to_string(retryAfter));
        SendError(res, 429, "rate_limited", "too many requests for this account");
        return std::nullopt;
    }
    return grant->uid;
}

void NoteRequestAccount(const std::string& uid) {
    requestAccount = uid;
}

const std::string& RequestAccount() {
    return requestAccount;
}

void ClearRequestAccount() {
    requestAccount.clear();
}

}  // namespace bumpfall::server
