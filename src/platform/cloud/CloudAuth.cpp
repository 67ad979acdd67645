/*
 * Signs a player in, keeps the resulting pair of tokens, and sends requests under them. A sign-in
 * or refresh answer goes through ApplySession and an account answer through ApplyAccount; Save
 * then writes the merged state, which RestoreUser reads at a later start. A 401 on an authorized
 * request leads to a resend or to a shared Refresh, and a refused refresh ends in DropSession. The
 * callbacks change the user, tokens and waiter list without a lock, relying on completions running
 * on the main thread. CloudApp must be configured first, as it supplies the folder and the
 * connection.
 */
#include "platform/cloud/CloudAuth.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/cloud/CloudAnalytics.h"
#include "platform/cloud/CloudApp.h"
#include "platform/cloud/PrivateFile.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/json/JsonValue.h"

namespace bumpfall {

namespace {

constexpr const char* kSessionFile = "cloud_session.json";
// One send, and a few more after refreshes or tokens replaced while the request was out.
constexpr int kMaxAuthorizedAttempts = 4;

// Built on each call, so it follows a CloudApp that is configured again with another folder.
std::filesystem::path SessionPath() {
    return CloudApp::GetInstance().DataDirectory() / kSessionFile;
}

// Status 0 stands for no answer. Otherwise the server's own "error" text wins, and an answer
// without one is named by its status: a 503 with an HTML page becomes "http_503".
std::string ErrorCode(const HttpResponse& response) {
    if (response.status == 0) {
        return "network";
    }
    const auto body = JsonValue::Parse(response.body);
    const JsonValue* error = body ? body->Find("error") : nullptr;
    return error != nullptr && error->IsString() ? error->AsString()
                                                 : "http_" + std::to_string(response.status);
}

// Accepts a 200 whose body is a JSON object; anything else, another 2xx included, becomes nullopt,
// so callers test one optional before reading keys.
std::optional<JsonValue> ObjectBody(const HttpResponse& response) {
    if (response.status != 200) {
        return std::nullopt;
    }
    auto body = JsonValue::Parse(response.body);
    if (!body || !body->IsObject()) {
        return std::nullopt;
    }
    return body;
}

// A missing key, a value of another type and an empty string all give "", so a required field can
// be checked with empty() alone.
std::string TextOf(const JsonValue& object, std::string_view key) {
    const JsonValue* value = object.Find(key);
    return value != nullptr && value->IsString() ? value->AsString() : std::string();
}

}  // namespace

CloudAuth& CloudAuth::GetInstance() {
    return Engine::Current().Service<CloudAuth>();
}

// The tokens are not checked here; the first authorized request learns through a 401 whether they
// still hold. The access token may be absent from the file because a refresh can replace it, but
// without the uid or refresh token the session is unusable.
bool CloudAuth::RestoreUser() {
    std::ifstream file(SessionPath());
    if (!file) {
        return false;
    }
    std::stringstream text;
    text << file.rdbuf();
    const auto stored = JsonValue::Parse(text.str());
    if (!stored || !stored->IsObject() || TextOf(*stored, "uid").empty() ||
        TextOf(*stored, "refreshToken").empty()) {
        Log::Warning("cloud: the stored session is unreadable; signing in afresh");
        return false;
    }
    accessToken = TextOf(*stored, "accessToken");
    refreshToken = TextOf(*stored, "refreshToken");
    // The user must exist before ApplyAccount runs, which would otherwise create one with an empty
    // id. Anonymous with no providers is what remains if the file lacks those keys.
    user = CloudUser{TextOf(*stored, "uid"), true, {}};
    ApplyAccount(*stored);
    return true;
}

void CloudAuth::SignInAnonymously(Done done) {
    Authenticate("/v1/auth/anonymous", "{}", std::move(done));
}

void CloudAuth::SignInWithIdToken(const std::string& idToken, Done done) {
    JsonValue body = JsonValue::MakeObject();
    body.Set("idToken", idToken);
    Authenticate("/v1/auth/google", body.Dump(), std::move(done));
}

// Calls CloudApp directly instead of SendAuthorized: a 401 here is the answer to the credential,
// not a reason to refresh an existing session.
void CloudAuth::Authenticate(const std::string& path, std::string body, Done done) {
    HttpRequest request;
    request.method = "POST";
    request.url = path;
    request.body = std::move(body);
    CloudApp::GetInstance().Send(std::move(request), [this,
                                                      done = std::move(done)](const HttpResponse& response) {
        AuthResult result;
        const auto session = ObjectBody(response);
        if (!session || !ApplySession(*session)) {
            // An object that ApplySession rejected is malformed; without an object the code comes
            // from the response. Either way an earlier session stays as it was.
            result.error = session ? "malformed_answer" : ErrorCode(response);
            if (done) {
                done(result);
            }
            return;
        }
        result.ok = true;
        const JsonValue* isNew = session->Find("isNewAccount");
        result.isNewAccount = isNew != nullptr && isNew->type() == JsonValue::Type::Bool && isNew->AsBool();
        // Saved before the account request goes out, so the new tokens are kept even if that
        // request fails.
        Save();
        // The session answer does not say the account's kind; learn it before reporting.
        FetchAccount([done, result](bool) {
            // Events logged before the first sign-in were held for a session.
            CloudAnalytics::GetInstance().Flush();
            // Reports the result fixed above whether or not the account answered, because the
            // session was already granted.
            if (done) {
                done(result);
            }
        });
    });
}

void CloudAuth::FetchAccount(std::function<void(bool)> done) {
    HttpRequest me;
    me.url = "/v1/auth/me";
    SendAuthorized(std::move(me), [this, done = std::move(done)](const HttpResponse& response) {
        const auto account = ObjectBody(response);
        // The user may have signed out or changed while the request was out. Without the uid
        // check, one account's kind and providers could be saved under another.
        const bool ok = account && user && TextOf(*account, "uid") == user->UserId;
        if (ok) {
            ApplyAccount(*account);
            Save();
        }
        if (done) {
            done(ok);
        }
    });
}

void CloudAuth::LinkWithIdToken(const std::string& idToken, Done done) {
    ChangeProviders("/v1/auth/link", "idToken", idToken, std::move(done));
}

void CloudAuth::Unlink(const std::string& providerId, Done done) {
    ChangeProviders("/v1/auth/unlink", "providerId", providerId, std::move(done));
}

void CloudAuth::ChangeProviders(const std::string& url, const std::string& key, const std::string& value,
                                Done done) {
    JsonValue body = JsonValue::MakeObject();
    body.Set(key, value);
    HttpRequest request;
    request.method = "POST";
    request.url = url;
    request.body = body.Dump();
    SendAuthorized(std::move(request), [this, done = std::move(done)](const HttpResponse& response) {
        AuthResult result;
        // Only an answer naming the signed-in account is one; anything else is not a change made.
        if (const auto account = ObjectBody(response);
            account && user && TextOf(*account, "uid") == user->UserId) {
            ApplyAccount(*account);
            Save();
            result.ok = true;
        } else {
            // A 200 that gets here has no object body or names another uid; ErrorCode would call
            // it "http_200" unless it carried an error text.
            result.error = response.status == 200 ? "malformed_answer" : ErrorCode(response);
        }
        if (done) {
            done(result);
        }
    });
}

// The access token is copied into the request before Forget clears it. The request bypasses
// SendAuthorized, so a 401 cannot start a refresh of the session being ended, and the local
// sign-out does not wait for the answer.
void CloudAuth::SignOut() {
    if (!accessToken.empty()) {
        HttpRequest request;
        request.method = "POST";
        request.url = "/v1/auth/signout";
        request.body = "{}";
        request.bearerToken = accessToken;
        CloudApp::GetInstance().Send(std::move(request), nullptr);
    }
    Forget();
    // With an error code argument, remove reports a failure there instead of throwing.
    std::error_code ignored;
    std::filesystem::remove(SessionPath(), ignored);
}

void CloudAuth::Forget() {
    user.reset();
    accessToken.clear();
    refreshToken.clear();
    refreshWaiters.clear();  // a refresh still out belongs to the old session
    // A refresh sent at generation 3 that returns after this step to 4 is discarded, even if the
    // same user has signed in again.
    ++sessionGeneration;
}

// Needs a signed-in user, whom it copies because SignOut resets the member. The listener runs
// last, so it finds nobody signed in and can start a new sign-in.
void CloudAuth::DropSession(const std::string& reason) {
    const CloudUser lost = *user;
    Log::Warning("cloud: the server refused to refresh the session of " + lost.UserId + " (" + reason +
                 "); it is dropped");
    SignOut();
    if (sessionLost) {
        sessionLost(lost, reason);
    }
}

void CloudAuth::SendAuthorized(HttpRequest request, HttpClient::Completion done) {
    SendAuthorized(std::move(request), std::move(done), kMaxAuthorizedAttempts);
}

// Each resend passes on one attempt fewer: starting from 4, the request can go out at 4, 3, 2 and
// 1, and a 401 on the last goes to the caller. This ends the loop when even fresh tokens are
// rejected.
void CloudAuth::SendAuthorized(HttpRequest request, HttpClient::Completion done, int attemptsLeft) {
    // Here `done` runs before the call returns, not in a later frame.
    if (!user) {
        HttpResponse none;
        none.error = "not signed in";
        if (done) {
            done(none);
        }
        return;
    }
    // Read anew on each attempt, so a resend carries the current token, while the captured request
    // still shows which one was sent.
    request.bearerToken = accessToken;
    CloudApp::GetInstance().Send(request, [this, request, done, attemptsLeft](const HttpResponse& response) {
        if (response.status != 401 || attemptsLeft <= 1 || !user) {
            if (done) {
                done(response);
            }
            return;
        }
        // Say two requests leave with token A and both get a 401. The first refreshes to B; the
        // second then sees A differ from B and is resent without spending another refresh.
        if (request.bearerToken != accessToken) {
            SendAuthorized(request, done, attemptsLeft - 1);  // the token was replaced while this was out
            return;
        }
        // The response is captured by value because the refresh outlasts this callback. If the
        // refresh fails, the caller gets this original 401, not the refresh's own error.
        Refresh([this, request, done, response, attemptsLeft](bool refreshed) {
            if (!refreshed) {
                if (done) {
                    done(response);
                }
                return;
            }
            SendAuthorized(request, done, attemptsLeft - 1);
        });
    });
}

// The waiter is added before the size test: the first one sees a size of 1 and sends, and later
// ones see 2 or more and wait for the same answer.
void CloudAuth::Refresh(std::function<void(bool)> done) {
    refreshWaiters.push_back(std::move(done));
    if (refreshWaiters.size() > 1) {
        return;
    }
    JsonValue body = JsonValue::MakeObject();
    body.Set("refreshToken", refreshToken);
    HttpRequest request;
    request.method = "POST";
    request.url = "/v1/auth/refresh";
    request.body = body.Dump();
    CloudApp::GetInstance().Send(std::move(request), [this, generation = sessionGeneration,
                                                      spent = refreshToken](const HttpResponse& response) {
        if (generation != sessionGeneration) {
            return;  // the session it refreshed is gone; its waiters went with it
        }
        const auto session = ObjectBody(response);
        // The uid is compared before ApplySession runs, so an answer for another account cannot
        // replace the tokens.
        const bool ok = session && user && TextOf(*session, "uid") == user->UserId && ApplySession(*session);
        if (ok) {
            Save();
        }
        // Emptied before the waiters run, since a resend may need Refresh again and must find an
        // empty list to start one. It also keeps them out of reach of Forget, so they still hear
        // false after a dropped session.
        std::vector<std::function<void(bool)>> waiters;
        waiters.swap(refreshWaiters);
        // A refusal is final (spent, expired or revoked); no answer, a limit or a server fault is
        // not. A sign-in that replaced the session meanwhile is not what was refused.
        if ((response.status == 400 || response.status == 401) && user && refreshToken == spent) {
            DropSession(ErrorCode(response));
        }
        for (auto& waiter : waiters) {
            waiter(ok);
        }
    });
}

// All three fields are checked before any member changes, so a rejected answer leaves the session
// whole.
bool CloudAuth::ApplySession(const JsonValue& session) {
    const std::string uid = TextOf(session, "uid");
    const std::string access = TextOf(session, "accessToken");
    const std::string refresh = TextOf(session, "refreshToken");
    if (uid.empty() || access.empty() || refresh.empty()) {
        return false;
    }
    // The same uid keeps its known kind and providers, as a refresh must not reset them; a new uid
    // starts anonymous until ApplyAccount says otherwise.
    if (!user || user->UserId != uid) {
        user = CloudUser{uid, true, {}};
    }
    accessToken = access;
    refreshToken = refresh;
    return true;
}

// Reads server answers and the stored file alike. A key that is missing or of the wrong type
// leaves the current value alone.
void CloudAuth::ApplyAccount(const JsonValue& account) {
    if (!user) {
        user = CloudUser{};
    }
    const JsonValue* anonymous = account.Find("isAnonymous");
    if (anonymous != nullptr && anonymous->type() == JsonValue::Type::Bool) {
        user->IsAnonymous = anonymous->AsBool();
    }
    if (const JsonValue* providers = account.Find("providers");
        providers != nullptr && providers->IsArray()) {
        // The list is replaced, not merged, so an unlinked provider disappears.
        user->Providers.clear();
        for (const JsonValue& provider : providers->AsArray()) {
            if (provider.IsString()) {
                user->Providers.push_back(provider.AsString());
            }
        }
    }
}

// The keys must match those RestoreUser and ApplyAccount read. Call it after each token change: a
// file still holding a spent refresh token would be refused at a later start.
void CloudAuth::Save() const {
    if (!user) {
        return;
    }
    JsonValue stored = JsonValue::MakeObject();
    stored.Set("uid", user->UserId);
    stored.Set("isAnonymous", user->IsAnonymous);
    JsonValue providers = JsonValue::MakeArray();
    for (const std::string& provider : user->Providers) {
        providers.Push(provider);
    }
    stored.Set("providers", std::move(providers));
    stored.Set("accessToken", accessToken);
    stored.Set("refreshToken", refreshToken);
    if (!WritePrivateFile(SessionPath(), stored.Dump())) {
        Log::Warning("cloud: the session could not be stored; the next start signs in afresh");
    }
}

}  // namespace bumpfall
