#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/cloud/CloudAuth.h"
#include "platform/cloud/GoogleSignIn.h"
#include "platform/core/Component.h"
#include "platform/core/EngineLocal.h"

namespace bumpfall {

// Sign-in to the cloud identity (anonymous, then optionally linked to Google). Persistent: the
// first instance lives for the whole run; a later one destroys itself at its creation. Until the
// cloud services are ready every operation does nothing, answers false or no user id. Once they
// are, the stored user is restored or an anonymous one created (retried every 2 seconds).
class AuthenticationController : public Component {
public:
    static constexpr const char* GoogleDisplayNameAuthKey = "GoogleDisplayNameAuthKey";

    // The live instance, or null.
    static EngineLocal<AuthenticationController*> Instance;

    // The OAuth web client identifier of the game's Google project (a build setting).
    std::string webClientId;
    // Set by the profile store to its merge; run after every successful credential sign-in.
    std::function<void()> eventResolveConflict;
    // Set by the profile store; run when the server has dropped the session, before signing in
    // again, so that the whole local profile is owed to whichever account comes next.
    std::function<void()> eventSessionLost;
    // Set by the profile store; run when a session the server dropped has been replaced by a new
    // anonymous account, so that the local profile can be written to it.
    std::function<void()> eventSignedInAfresh;
    // The one-shot success callback of the Google sign-in in progress.
    std::function<void()> onSignInGoogleSuccess;
    // The Google account's display name; kept across sign-outs.
    std::string googleDisplayName;
    bool isFirebaseInitialized = false;

    // The signed-in user's id; none while the services are not ready or nobody is signed in.
    std::optional<std::string> GetUserId() const;
    bool IsSignedInGoogle() const;
    // On false `userName` is "null".
    bool IsSignedInGoogle(std::string& userName) const;
    // Ignored, callback included, while the services are not ready.
    void SignInWithGoogle(std::function<void()> onSignInGoogleSuccess);
    void SignOutFromGoogle();

    static void PrintLog(const std::string& text);

    void Awake() override;
    void OnDestroy() override;

    // The Google sign-in's completion.
    void OnAuthenticationFinished(const GoogleSignInResult& result);

private:
    void OnFirebaseReady();
    void CheckSignInAnonymous();
    // The server refused the stored session: signs in again as on a first start.
    void OnSessionLost(const CloudUser& lost, const std::string& reason);
    void SignInWithAnonymous();
    void LinkAnonymousWithGoogle(const std::string& idToken);
    void ResolveConfict(const std::string& idToken);
    void SignInWithGoogleOnFirebase(const std::string& idToken);
    void InvokeSignInSuccess();

    bool isSigningInAfresh = false;  // the anonymous sign-in under way replaces a dropped session
};

}  // namespace bumpfall
