#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/cloud/HttpClient.h"

namespace bumpfall {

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

    static CloudAuth& GetInstance();

    // The user of the stored session, read without contacting the server; false when none is stored.
    bool RestoreUser();
    const std::optional<CloudUser>& CurrentUser() const { return user; }

    void SignInAnonymously(Done done);
    void SignInWithIdToken(const std::string& idToken, Done done);
    // Adds the Google account of `idToken` to the signed-in user.
    void LinkWithIdToken(const std::string& idToken, Done done);
    void Unlink(const std::string& providerId, Done done);
    // Revokes the session on the server (best effort) and forgets it here.
    void SignOut();
    // Forgets the in-memory user (the stored session stays); for a new configuration.
    void Forget();

    // Sends with the session's access token; an expired token is refreshed once and the request
    // sent again. Requests that find the token expired together share one refresh, and one whose
    // token was replaced while it was out is sent again with the new one, because a refresh token
    // works only once. Without a session `done` gets no answer.
    void SendAuthorized(HttpRequest request, HttpClient::Completion done);

private:
    // Link or unlink: posts {key: value} to `url` and takes the account the server answers.
    void ChangeProviders(const std::string& url, const std::string& key, const std::string& value, Done done);
    CloudAuth() = default;

    void Authenticate(const std::string& path, std::string body, Done done);
    void ApplyAccount(const JsonValue& account);
    bool ApplySession(const JsonValue& session);
    // Joins the refresh in flight, or starts one.
    void Refresh(std::function<void(bool)> done);
    void Save() const;

    std::optional<CloudUser> user;
    std::string accessToken;
    std::string refreshToken;
    std::vector<std::function<void(bool)>> refreshWaiters;  // non-empty while a refresh is out
};

}  // namespace bumpfall
