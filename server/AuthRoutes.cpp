#include "HttpApi.h"
#include "Routes.h"
#include "TokenCrypto.h"

namespace bumpfall::server {
namespace {

constexpr const char* kGoogleProvider = "google.com";

struct NewTokens {
    std::string accessToken;
    std::string refreshToken;
    SessionRecord record;  // what storage keeps: hashes only
};

NewTokens MakeTokens(const ServerContext& ctx, const std::string& uid) {
    const int64_t now = ctx.clock();
    NewTokens t{NewSecretToken("bfa_"), NewSecretToken("bfr_"), {}};
    t.record = {uid, Sha256Hex(t.accessToken), Sha256Hex(t.refreshToken),
                now + ctx.settings.accessTokenSeconds, now + ctx.settings.refreshTokenSeconds};
    return t;
}

nlohmann::json SessionJson(const ServerContext& ctx, const std::string& uid, const NewTokens& t) {
    return {{"uid", uid},
            {"accessToken", t.accessToken},
            {"expiresIn", ctx.settings.accessTokenSeconds},
            {"refreshToken", t.refreshToken},
            {"refreshExpiresIn", ctx.settings.refreshTokenSeconds}};
}

nlohmann::json IssueSession(ServerContext& ctx, const std::string& uid) {
    const NewTokens tokens = MakeTokens(ctx, uid);
    ctx.store.InsertSession(tokens.record);
    return SessionJson(ctx, uid, tokens);
}

nlohmann::json AccountJson(ServerContext& ctx, const std::string& uid) {
    const auto providers = ctx.store.Providers(uid);
    return {{"uid", uid}, {"isAnonymous", providers.empty()}, {"providers", providers}};
}

// The verified ID token of the body's "idToken"; answers the refusal itself otherwise.
std::optional<VerifiedIdToken> VerifyIdToken(ServerContext& ctx, const HttpRequest& req,
                                             HttpResponse& res) {
    const auto body = ParseJsonBody(req, res);
    if (!body) {
        return std::nullopt;
    }
    if (!body->is_object() || !body->contains("idToken") || !(*body)["idToken"].is_string()) {
        SendError(res, 400, "invalid_request", "the body must be {\"idToken\": \"...\"}");
        return std::nullopt;
    }
    if (!ctx.verifier || ctx.verifier->Empty()) {
        SendError(res, 503, "google_sign_in_unavailable", "no ID-token issuer is configured");
        return std::nullopt;
    }
    const IdTokenResult result = ctx.verifier->Verify((*body)["idToken"].get<std::string>(), ctx.clock());
    if (!result.ok) {
        SendError(res, 401, result.error == "token_expired" ? "id_token_expired" : "invalid_id_token",
                  "the ID token was refused: " + result.reason);
        return std::nullopt;
    }
    return result.token;
}

}  // namespace

void AddAuthRoutes(Router& server, ServerContext& ctx) {
    server.Post("/v1/auth/anonymous", [&ctx](const HttpRequest&, HttpResponse& res) {
        const std::string uid = NewAccountId();
        ctx.store.CreateAccount(uid, ctx.clock());
        NoteRequestAccount(uid);
        auto session = IssueSession(ctx, uid);
        session["isNewAccount"] = true;
        SendJson(res, 200, session);
    });

    server.Post("/v1/auth/google", [&ctx](const HttpRequest& req, HttpResponse& res) {
        const auto token = VerifyIdToken(ctx, req, res);
        if (!token) {
            return;
        }
        bool created = false;
        const std::string uid = ctx.store.SignInWithProvider(kGoogleProvider, token->subject, NewAccountId(),
                                                             ctx.clock(), created);
        NoteRequestAccount(uid);
        auto session = IssueSession(ctx, uid);
        session["isNewAccount"] = created;
        SendJson(res, 200, session);
    });

    server.Post("/v1/auth/link", [&ctx](const HttpRequest& req, HttpResponse& res) {
        const auto uid = Authenticate(ctx, req, res);
        if (!uid) {
            return;
        }
        const auto token = VerifyIdToken(ctx, req, res);
        if (!token) {
            return;
        }
        switch (ctx.store.LinkProvider(*uid, kGoogleProvider, token->subject, ctx.clock())) {
            case LinkResult::Linked:
            case LinkResult::AlreadyLinked:
                SendJson(res, 200, AccountJson(ctx, *uid));
                return;
            case LinkResult::SubjectTaken:
                SendError(res, 409, "credential_already_in_use",
                          "this Google account belongs to another account; sign in with it instead");
                return;
            case LinkResult::ProviderTaken:
                SendError(res, 409, "provider_already_linked",
                          "another Google account is linked to this account");
                return;
        }
    });

    server.Post("/v1/auth/unlink", [&ctx](const HttpRequest& req, HttpResponse& res) {
        const auto uid = Authenticate(ctx, req, res);
        if (!uid) {
            return;
        }
        const auto body = ParseJsonBody(req, res);
        if (!body) {
            return;
        }
        if (!body->is_object() || body->value("providerId", "") != kGoogleProvider) {
            SendError(res, 400, "invalid_request", "the body must be {\"providerId\": \"google.com\"}");
            return;
        }
        if (!ctx.store.UnlinkProvider(*uid, kGoogleProvider)) {
            SendError(res, 400, "not_linked", "no Google account is linked to this account");
            return;
        }
        SendJson(res, 200, AccountJson(ctx, *uid));
    });

    server.Get("/v1/auth/me", [&ctx](const HttpRequest& req, HttpResponse& res) {
        if (const auto uid = Authenticate(ctx, req, res)) {
            SendJson(res, 200, AccountJson(ctx, *uid));
        }
    });

    server.Post("/v1/auth/refresh", [&ctx](const HttpRequest& req, HttpResponse& res) {
        const auto body = ParseJsonBody(req, res);
        if (!body) {
            return;
        }
        if (!body->is_object() || !body->contains("refreshToken") || !(*body)["refreshToken"].is_string()) {
            SendError(res, 400, "invalid_request", "the body must be {\"refreshToken\": \"...\"}");
            return;
        }
        const int64_t now = ctx.clock();
        const NewTokens next = MakeTokens(ctx, "");
        const auto uid =
            ctx.store.RotateSession(Sha256Hex((*body)["refreshToken"].get<std::string>()), next.record, now);
        if (!uid) {
            SendError(res, 401, "invalid_refresh_token", "the refresh token is not known, used or expired");
            return;
        }
        NoteRequestAccount(*uid);
        SendJson(res, 200, SessionJson(ctx, *uid, next));
    });

    server.Post("/v1/auth/signout", [&ctx](const HttpRequest& req, HttpResponse& res) {
        if (!Authenticate(ctx, req, res)) {
            return;
        }
        ctx.store.DeleteSession(Sha256Hex(req.get_header_value("Authorization").substr(7)));
        SendJson(res, 200, nlohmann::json::object());
    });
}

}  // namespace bumpfall::server
