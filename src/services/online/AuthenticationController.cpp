/*
 * Keeps the player signed in to the cloud account service, starting from an anonymous account and
 * attaching Google on request. Once the services are ready, the stored user is restored; if there
 * is none, an anonymous sign-in runs and is repeated through CheckSignInAnonymous until it
 * succeeds. A Google sign-in yields an id token, which is linked to the current account or, when
 * linking fails, used to sign in directly. Results arrive in callbacks that share the pending
 * success callback and isSigningInAfresh, and the events tell their owner when the account behind
 * the local profile changes.
 */
#include "online/AuthenticationController.h"

#include <algorithm>
#include <utility>

#include "online/FirebaseManager.h"
#include "platform/cloud/CloudAuth.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PlayerPrefsException.h"
#include "util/ToolUtils.h"
#include "widgets/ToastUIScript.h"

namespace bumpfall {

EngineLocal<AuthenticationController*> AuthenticationController::Instance;

namespace {

constexpr float kAnonymousRetrySeconds = 2.0f;
constexpr const char* kGoogleProviderId = "google.com";
constexpr const char* kGoogleSignInEndedToast = "Google sign-in ended!\nSign in with Google to get it back.";

}  // namespace

void AuthenticationController::Awake() {
    // A duplicate returns before it reads the stored name or starts the readiness routine, so only
    // the registered instance ever signs in.
    if (Instance != nullptr && Instance != this) {
        Destroy(&gameObject());
        return;
    }
    Instance = this;
    DontDestroyOnLoad(&gameObject());
    googleDisplayName = PlayerPrefs::GetString(GoogleDisplayNameAuthKey, "");
    StartRoutine(FirebaseManager::WaitUntilInitialized([this] { OnFirebaseReady(); }));
}

void AuthenticationController::OnDestroy() {
    // A duplicate being destroyed must not clear the pointer or remove the listener, since both
    // belong to the registered instance.
    if (Instance == this) {
        Instance = nullptr;
        CloudAuth::GetInstance().SetSessionLostListener(nullptr);
    }
}

void AuthenticationController::OnFirebaseReady() {
    PrintLog("FirebaseManager inited -- Authentication start init");
    // The listener is in place before the stored user is restored and checked, so a refused
    // session is reported here. The ready flag has to be set before CheckSignInAnonymous, which
    // otherwise would ignore the restored user and ask for a new anonymous account.
    CloudAuth::GetInstance().SetSessionLostListener(
        [this](const CloudUser& lost, const std::string& reason) { OnSessionLost(lost, reason); });
    CloudAuth::GetInstance().RestoreUser();
    isFirebaseInitialized = true;
    CheckSignInAnonymous();
}

void AuthenticationController::CheckSignInAnonymous() {
    if (isFirebaseInitialized && CloudAuth::GetInstance().CurrentUser()) {
        PrintLog("Loggined: " + CloudAuth::GetInstance().CurrentUser()->UserId);
        // The stored session is only a claim: asking for the account shows whether the server
        // still honours it (OnSessionLost when not) and brings its providers up to date.
        CloudAuth::GetInstance().FetchAccount(nullptr);
        return;
    }
    PrintLog("Not Loggined: ");
    SignInWithAnonymous();
}

void AuthenticationController::OnSessionLost(const CloudUser& lost, const std::string& reason) {
    PrintLog("Session of " + lost.UserId + " dropped: the server refused its refresh (" + reason +
             "); signing in anonymously again");
    // Only a player whose lost account had Google attached is told; an anonymous session is
    // replaced without a message.
    if (std::find(lost.Providers.begin(), lost.Providers.end(), kGoogleProviderId) != lost.Providers.end()) {
        ToastUIScript::ShowToast(kGoogleSignInEndedToast);
    }
    // The handler runs before the new sign-in is started, so the profile is already marked as owed
    // when another account arrives.
    if (eventSessionLost) {
        eventSessionLost();
    }
    // The flag stays set through failed attempts and is cleared only by a successful anonymous
    // sign-in. If two tries fail and the third succeeds, eventSignedInAfresh still runs, once.
    isSigningInAfresh = true;
    CheckSignInAnonymous();
}

void AuthenticationController::SignInWithAnonymous() {
    CloudAuth::GetInstance().SignInAnonymously([this](const AuthResult& result) {
        if (result.ok) {
            PrintLog("SignInAnonymouslyAsync User signed in successfully: UserId: " +
                     CloudAuth::GetInstance().CurrentUser()->UserId);
            // The exchange comes first in the condition, so the flag is cleared even when no
            // handler is set. On an ordinary first start it is false and the event stays silent.
            if (std::exchange(isSigningInAfresh, false) && eventSignedInAfresh) {
                eventSignedInAfresh();
            }
            return;
        }
        // The retry goes through CheckSignInAnonymous rather than straight back here: if a Google
        // sign-in has produced a user during the wait, no anonymous account is requested over it.
        ToolUtils::DelayFunction(
            this, [this] { CheckSignInAnonymous(); }, kAnonymousRetrySeconds);
        PrintLog("SignInAnonymouslyAsync encountered an error: " + result.error);
    });
}

std::optional<std::string> AuthenticationController::GetUserId() const {
    if (!isFirebaseInitialized || !CloudAuth::GetInstance().CurrentUser()) {
        return std::nullopt;
    }
    return CloudAuth::GetInstance().CurrentUser()->UserId;
}

bool AuthenticationController::IsSignedInGoogle() const {
    const auto& user = CloudAuth::GetInstance().CurrentUser();
    return isFirebaseInitialized && user &&
           std::find(user->Providers.begin(), user->Providers.end(), kGoogleProviderId) !=
               user->Providers.end();
}

bool AuthenticationController::IsSignedInGoogle(std::string& userName) const {
    const bool signedIn = IsSignedInGoogle();
    userName = signedIn ? googleDisplayName : "null";
    return signedIn;
}

void AuthenticationController::SignInWithGoogle(std::function<void()> onSuccess) {
    if (!isFirebaseInitialized) {
        return;
    }
    // There is one slot for the callback, so a new request replaces whatever an earlier one left
    // there.
    onSignInGoogleSuccess = std::move(onSuccess);
    PrintLog("Calling SignInWithGoogle");
    GoogleSignIn::SignIn([this](const GoogleSignInResult& result) { OnAuthenticationFinished(result); });
}

void AuthenticationController::OnAuthenticationFinished(const GoogleSignInResult& result) {
    if (result.status == GoogleSignInResult::Status::Failed) {
        if (!result.statusName.empty()) {
            PrintLog("OnAuthenticationFinished Got Error: " + result.statusName + " " + result.message);
        } else {
            PrintLog("OnAuthenticationFinished Got Exception: " + result.message);
        }
        return;
    }
    if (result.status == GoogleSignInResult::Status::Cancelled) {
        PrintLog("OnAuthenticationFinished Canceled");
        return;
    }
    // An account without a display name leaves the previously stored name in place.
    if (!result.displayName.empty()) {
        googleDisplayName = result.displayName;
        try {
            PlayerPrefs::SetString(GoogleDisplayNameAuthKey, googleDisplayName);
        } catch (const PlayerPrefsException& error) {
            // A failed write costs only the name on the next start; the copy in memory is already
            // set and the sign-in carries on.
            Log::Warning(std::string("AuthenticationController: Google name not stored: ") + error.what());
        }
        PrintLog("OnAuthenticationFinished: userName " + googleDisplayName);
    }
    // With no user there is nothing to link, so the token signs in directly. A user without Google
    // is linked, which keeps the anonymous account and its id.
    if (!CloudAuth::GetInstance().CurrentUser()) {
        PrintLog("OnAuthenticationFinished: Not Login");
        SignInWithGoogleOnFirebase(result.idToken);
    } else if (!IsSignedInGoogle()) {
        PrintLog("OnAuthenticationFinished: Link anonymous user with Google");
        LinkAnonymousWithGoogle(result.idToken);
    } else {
        PrintLog("OnAuthenticationFinished: Already login with google");
    }
}

void AuthenticationController::LinkAnonymousWithGoogle(const std::string& idToken) {
    // The token is captured by value because the completion may run after the caller's string is
    // gone, and the fallback still needs it.
    CloudAuth::GetInstance().LinkWithIdToken(idToken, [this, idToken](const AuthResult& result) {
        if (!result.ok) {
            PrintLog("LinkAnonymousWithGoogle encountered an error: " + result.error);
            // Every link error takes this path, whatever its cause; a typical one is a Google
            // account that already belongs to another user.
            ResolveConfict(idToken);
            return;
        }
        PrintLog("LinkAnonymousWithGoogle successfully: UserId: " +
                 CloudAuth::GetInstance().CurrentUser()->UserId);
        InvokeSignInSuccess();
    });
}

void AuthenticationController::ResolveConfict(const std::string& idToken) {
    PrintLog("Resolve conflict");
    SignInWithGoogleOnFirebase(idToken);
}

void AuthenticationController::SignInWithGoogleOnFirebase(const std::string& idToken) {
    CloudAuth::GetInstance().SignInWithIdToken(idToken, [this](const AuthResult& result) {
        if (!result.ok) {
            PrintLog("SignInWithGoogleOnFirebase Error code = " + result.error +
                     " Message = " + result.error);
            return;
        }
        PrintLog("SignInWithGoogleOnFirebase Sign In Successful. new uid: " +
                 CloudAuth::GetInstance().CurrentUser()->UserId);
        // This sign-in can switch to a different account, so the profile merge is started before
        // the requester hears of success. Linking keeps the account and therefore skips this
        // event.
        if (eventResolveConflict) {
            eventResolveConflict();
        }
        InvokeSignInSuccess();
    });
}

void AuthenticationController::InvokeSignInSuccess() {
    if (onSignInGoogleSuccess) {
        // The slot is emptied before the call, so the callback runs once and may itself start
        // another Google sign-in without its new callback being wiped afterwards.
        auto callback = std::move(onSignInGoogleSuccess);
        onSignInGoogleSuccess = nullptr;
        callback();
    }
}

void AuthenticationController::SignOutFromGoogle() {
    if (!isFirebaseInitialized) {
        return;
    }
    PrintLog("Calling SignOutFromGoogle");
    const auto& user = CloudAuth::GetInstance().CurrentUser();
    if (!user) {
        return;
    }
    // Signing out means detaching the Google provider from the account; the user remains signed in
    // under the same id, and other providers are passed over.
    for (const std::string& provider : user->Providers) {
        PrintLog("Calling SignOutFromGoogle item.ProviderId " + provider);
        if (provider != kGoogleProviderId) {
            continue;
        }
        CloudAuth::GetInstance().Unlink(provider, [](const AuthResult& result) {
            if (!result.ok) {
                PrintLog("SignOutFromGoogle UnlinkAsync encountered an error: " + result.error);
                return;
            }
            PrintLog("SignOutFromGoogle successfully unlinked from user: UserId: " +
                     CloudAuth::GetInstance().CurrentUser()->UserId);
        });
    }
}

void AuthenticationController::PrintLog(const std::string& text) {
    Log::Info("cvnlog AuthenticationManager: " + text);
}

}  // namespace bumpfall
