/*
 * Keeps a single sign-in object alive across scene loads and answers who is signed in. Awake
 * claims Instance, reads the stored display name and starts polling the cloud gate;
 * OnFirebaseReady then sets the flag that the sign-in and sign-out calls test first.
 * LeaderboardController reads the user id through Instance.
 */
#include "online/AuthenticationController.h"

#include "online/FirebaseManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/prefs/PlayerPrefs.h"

namespace bumpfall {

AuthenticationController* AuthenticationController::Instance = nullptr;

void AuthenticationController::Awake() {
    // A second copy removes itself and returns before it starts a polling routine or touches the
    // shared Instance.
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
    // A destroyed duplicate must not clear the pointer to the surviving controller.
    if (Instance == this) {
        Instance = nullptr;
    }
}

void AuthenticationController::OnFirebaseReady() {
    PrintLog("FirebaseManager inited -- Authentication start init");
    isFirebaseInitialized = true;
}

std::optional<std::string> AuthenticationController::GetUserId() const {
    // No authentication service is wired in yet, so nobody is ever signed in.
    return std::nullopt;
}

bool AuthenticationController::IsSignedInGoogle() const {
    return false;
}

bool AuthenticationController::IsSignedInGoogle(std::string& userName) const {
    const bool signedIn = IsSignedInGoogle();
    // When nobody is signed in the caller receives the four-letter text "null", not an empty
    // string.
    userName = signedIn ? googleDisplayName : "null";
    return signedIn;
}

void AuthenticationController::SignInWithGoogle(std::function<void()> onSuccess) {
    // Before the gate opens the request is dropped, not queued, and onSuccess is not kept.
    if (!isFirebaseInitialized) {
        return;
    }
    onSignInGoogleSuccess = std::move(onSuccess);
    PrintLog("Calling SignInWithGoogle");
}

void AuthenticationController::SignOutFromGoogle() {
    if (!isFirebaseInitialized) {
        return;
    }
    PrintLog("Calling SignOutFromGoogle");
}

void AuthenticationController::PrintLog(const std::string& text) {
    Log::Info("cvnlog AuthenticationManager: " + text);
}

}  // namespace bumpfall
