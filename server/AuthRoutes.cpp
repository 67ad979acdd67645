/*
 * Serves account sign-up, Google sign-in, linking, token refresh and sign-out. Anonymous sign-up
 * and Google sign-in settle on an account id, then IssueSession makes two random tokens, stores
 * their record and returns the plain tokens to the client. Refresh instead derives the next pair
 * from the presented token and lets RotateSession decide whether that pair counts. The link,
 * unlink, me and sign-out routes begin with Authenticate and do nothing more when it yields no
 * account.
 */
#include "HttpApi.h"
#include "Routes.h"
#include "TokenCrypto.h"

#include <algorithm>

namespace bumpfall::server {
namespace {

constexpr const char* kGoogleProvider = "google.com";

struct NewTokens {
    std::string accessToken;
    std::string refreshToken;
    SessionRecord record;  // what storage keeps: hashes only
};

// Leaves the record's uid and family unset. IssueSession fills them for a new sign-in; a refresh
// hands the record to RotateSession without them and takes the account from the result.
NewTokens MakeTokens(const ServerContext& ctx, std::string accessToken, std::string refreshToken) {
    const int64_t now = ctx.clock();
    NewTokens t{std::move(accessToken), std::move(refreshToken), {}};
    // Hashed from the struct's members, because the parameters were moved from just above.
    t.record.accessHash = Sha256Hex(t.accessToken);
    t.record.refreshHash = Sha256Hex(t.refreshToken);
    t.record.issuedAt = now;
    t.record.accessExpiresAt = now + ctx.settings.accessTokenSeconds;
    t.record.refreshExpiresAt = now + ctx.settings.refreshTokenSeconds;
    return t;
}

// The session a refresh makes is derived from the refresh token it spends, so that a client
// retrying a lost answer within the grace period can be given the very same tokens again, while
// storage keeps only their hashes.
NewTokens SuccessorTokens(const ServerContext& ctx, const std::string& spentRefreshToken,
                          const std::string& salt) {
    // The labels "access" and "refresh" keep the two tokens apart although secret and salt are
    // shared. Nothing random or time-dependent may enter here, or a replay could not rebuild the
    // same pair.
    return MakeTokens(ctx, DerivedSecretToken("bfa_", spentRefreshToken, "access", salt),
                      DerivedSecretToken("bfr_", spentRefreshToken, "refresh", salt));
}

// The lifetimes are parameters because a new session gets the full configured seconds, while a
// replayed one gets only what is left.
nlohmann::json SessionJson(const std::string& uid, const NewTokens& t, int64_t expiresIn,
                           int64_t refreshExpiresIn) {
    return {{"uid", uid},
            {"accessToken", t.accessToken},
            {"expiresIn", expiresIn},
            {"refreshToken", t.refreshToken},
            {"refreshExpiresIn", refreshExpiresIn}};
}

nlohmann::json IssueSession(ServerContext& ctx, const std::string& uid) {
    NewTokens tokens = MakeTokens(ctx, NewSecretToken("bfa_"), NewSecretToken("bfr_"));
    tokens.record.uid = uid;
    // Drawn anew at each sign-in, so two sign-ins to one account belong to different families.
    tokens.record.family = Base64UrlEncode(RandomBytes(16));
    ctx.store.InsertSession(tokens.record);
    return SessionJson(uid, tokens, ctx.settings.accessTokenSeconds, ctx.settings.refreshTokenSeconds);
}

// An account counts as anonymous exactly when it has no provider, so unlinking the last one makes
// it report isAnonymous as true again.
nlohmann::json AccountJson(ServerContext& ctx, const std::string& uid) {
    const auto providers = ctx.store.Providers(uid);
    return {{"uid", uid}, {"isAnonymous", providers.empty()}, {"providers", providers}};
}

// The verified ID token of the body's "idToken"; answers the refusal itself otherwise.
std::optional<VerifiedIdToken> VerifyIdToken(ServerContext& ctx, const HttpRequest& req, HttpResponse& res) {
    const auto body = ParseJsonBody(req, res);
    if (!body) {
        return std::nullopt;
    }
    if (!body->is_object() || !body->contains("idToken") || !(*body)["idToken"].is_string()) {
        SendError(res, 400, "invalid_request", "the body must be {\"idToken\": \"...\"}");
        return std::nullopt;
    }
    // Comes after the body checks, so a malformed body gets a 400 even when no issuer is
    // configured.
    if (!ctx.verifier || ctx.verifier->Empty()) {
        SendError(res, 503, "google_sign_in_unavailable", "no ID-token issuer is configured");
        return std::nullopt;
    }
    const IdTokenResult result = ctx.verifier->Verify((*body)["idToken"].get<std::string>(), ctx.clock());
    if (!result.ok) {
        // Expiry has its own code, so a client can tell a token that is merely too old from one
        // refused for another reason.
        SendError(res, 401, result.error == "token_expired" ? "id_token_expired" : "invalid_id_token",
                  "the ID token was refused: " + result.reason);
        return std::nullopt;
    }
    return result.token;
}

}  // namespace

void AddAuthRoutes(Router& server, ServerContext& ctx) {
    server.Post("/v1/auth/anonymous", [&ctx](const HttpRequest& req, HttpResponse& res) {
        int retryAfter = 0;
        // Keyed by client address, as there is no account yet, and asked before CreateAccount so
        // that a refused request stores nothing.
        if (!ctx.signUpLimiter.Allow(ClientAddress(ctx, req), retryAfter)) {
            res.set_header("Retry-After", std::to_string(retryAfter));
            SendError(res, 429, "rate_limited", "too many new accounts from this address");
            return;
        }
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
        // The new id is only a candidate for a first sign-in. The returned uid is the one to use
        // from here on, and `created` tells whether the account is new.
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
            // Linking the same Google account again is answered like the first time, so a client
            // can repeat the request.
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
        // The JSON value is compared as it is, so a number or null under "providerId" is simply
        // unequal and gets the 400, with no type check needed.
        if (!body->is_object() || !body->contains("providerId") || (*body)["providerId"] != kGoogleProvider) {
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
        const std::string presented = (*body)["refreshToken"].get<std::string>();
        const int64_t now = ctx.clock();
        // Stored along with the rotation. If the same token is presented again within the grace
        // period, this salt comes back as rotation.salt.
        const std::string salt = Base64UrlEncode(RandomBytes(16));
        // Made before the outcome is known, because the store needs the new hashes to rotate in
        // one call. Unless the outcome is Rotated, this pair is never sent.
        const NewTokens next = SuccessorTokens(ctx, presented, salt);
        const Rotation rotation = ctx.store.RotateSession(Sha256Hex(presented), next.record, salt, now,
                                                          ctx.settings.refreshGraceSeconds);
        switch (rotation.outcome) {
            case Rotation::Outcome::Rotated:
                NoteRequestAccount(rotation.uid);
                SendJson(res, 200,
                         SessionJson(rotation.uid, next, ctx.settings.accessTokenSeconds,
                                     ctx.settings.refreshTokenSeconds));
                return;
            case Rotation::Outcome::Replayed:
                // A retry of a refresh whose answer was lost: the session that refresh made.
                NoteRequestAccount(rotation.uid);
                // Uses the salt of the earlier refresh, not the one drawn for this request, which
                // would give different tokens. The lifetimes are what remains: with an access
                // expiry of 5000 and now at 4900 the client is told 100, and after the expiry 0
                // instead of a negative number.
                SendJson(res, 200,
                         SessionJson(rotation.uid, SuccessorTokens(ctx, presented, rotation.salt),
                                     std::max<int64_t>(0, rotation.accessExpiresAt - now),
                                     std::max<int64_t>(0, rotation.refreshExpiresAt - now)));
                return;
            case Rotation::Outcome::Reused:
                NoteRequestAccount(rotation.uid);
                SendError(res, 401, "refresh_token_reused",
                          "the refresh token was already used, so it may have been stolen: every session of "
                          "this sign-in has ended; sign in again");
                return;
            case Rotation::Outcome::Unknown:
                // No account is noted here, since an unknown token leads to none.
                SendError(res, 401, "invalid_refresh_token",
                          "the refresh token is not known, used or expired");
                return;
        }
    });

    server.Post("/v1/auth/signout", [&ctx](const HttpRequest& req, HttpResponse& res) {
        if (!Authenticate(ctx, req, res)) {
            return;
        }
        // Skips the seven characters of "Bearer ". This relies on Authenticate having accepted the
        // header first: substr(7) throws on a shorter string, such as the empty one of a missing
        // header. Only the session of this access token is named, not the account's others.
        ctx.store.DeleteSession(Sha256Hex(req.get_header_value("Authorization").substr(7)));
        SendJson(res, 200, nlohmann::json::object());
    });
}

}  // namespace bumpfall::server
