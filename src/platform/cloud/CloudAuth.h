#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/cloud/HttpClient.h"

namespace bumpfall {

class EngineServices;

class JsonValue;

struct CloudUser {
    std::string UserId;
    bool IsAnonymous = true;
    std::vector<std::string> Providers;  // e.g. "google.com"
};

// The outcome of a sign-in operation: ok, or the server's refusal code ("credential_already_in_use",
// "invalid_id_token", ...) or "network" when there was no usable answer.
struct AuthResult {
    bool ok = false;
    std::string error;
    bool isNewAccount = false;
};

// The signed-in account of the game services. The session (access and refresh tokens) is kept in
// "cloud_session.json" of the cloud data directory, readable only by the player's account; tokens
// are never logged. Completions run on the main thread.
class CloudAuth {
public:
    using Done = std::function<void(const AuthResult&)>;
    // The user whose session was dropped, and the server's refusal code.
    using SessionLost = std::function<void(const CloudUser& lost, const std::string& reason)>;

    static CloudAuth& GetInstance();

    // The user of the stored session, read without contacting the server; false when none is stored.
    bool RestoreUser();
    const std::optional<CloudUser>& CurrentUser() const { return user; }

    void SignInAnonymously(Done done);
    void SignInWithIdToken(const std::string& idToken, Done done);
    // Adds the Google account of `idToken` to the signed-in user.
    void LinkWithIdToken(const std::string& idToken, Done done);
    void Unlink(const std::string& providerId, Done done);
    // Revokes the session on the server (best effort) and forgets it here and in the session file.
    void SignOut();
    // Forgets the in-memory user (the stored session stays); for a new configuration.
    void Forget();
    // Asks the server for the signed-in account and takes its kind and providers; a stored session
    // that the server no longer honours is dropped on the way (SessionLost). `done` gets whether
    // the account answered.
    void FetchAccount(std::function<void(bool)> done);
    // Runs when the server refuses the session's refresh: the session has been signed out and
    // forgotten, and nobody is signed in.
    void SetSessionLostListener(SessionLost listener) { sessionLost = std::move(listener); }

    // Sends with the session's access token. A request refused as unauthorised (401) is sent again
    // with the new token when the token was replaced while it was out, whatever the refusal code;
    // otherwise the session is refreshed first. Refreshes go out one at a time and requests that need
    // one share it, because a refresh token works only once. Without a session `done` gets no answer.
    void SendAuthorized(HttpRequest request, HttpClient::Completion done);

private:
    // Link or unlink: posts {key: value} to `url` and takes the account the server answers.
    void ChangeProviders(const std::string& url, const std::string& key, const std::string& value, Done done);
    friend class EngineServices;  // makes the one of each engine
    CloudAuth() = default;

    void Authenticate(const std::string& path, std::string body, Done done);
    void SendAuthorized(HttpRequest request, HttpClient::Completion done, int attemptsLeft);
    // Signs out after a refused refresh and tells the listener.
    void DropSession(const std::string& reason);
    void ApplyAccount(const JsonValue& account);
    bool ApplySession(const JsonValue& session);
    // Joins the refresh in flight, or starts one.
    void Refresh(std::function<void(bool)> done);
    void Save() const;

    std::optional<CloudUser> user;
    std::string accessToken;
    std::string refreshToken;
    std::vector<std::function<void(bool)>> refreshWaiters;  // non-empty while a refresh is out
    int sessionGeneration = 0;  // changes whenever the session is forgotten, so stale answers are ignored
    SessionLost sessionLost;
};

}  // namespace bumpfall
