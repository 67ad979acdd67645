#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/cloud/GoogleSignIn.h"

namespace bumpfall {

class MainThreadDispatcher;

// The desktop's Google sign-in: the OpenID Connect authorization-code flow with PKCE through the
// system browser, which comes back to a one-off listener on 127.0.0.1. The ID token is handed to
// the game services, which check it in full; only its "name" claim is read here, for display.
struct DesktopGoogleSignInSettings {
    std::string issuer;  // e.g. "https://accounts.google.com"; its discovery document names the endpoints
    std::string clientId;
    std::string browserCommand;  // run with the authorization URL as its one argument, e.g. "xdg-open"
    int timeoutSeconds = 120;    // for the player to finish in the browser
};

class DesktopGoogleSignIn {
public:
    // Opens `url` in the browser; false when it could not be started.
    using OpenBrowser = std::function<bool(const std::string& url)>;

    // A flow for GoogleSignIn::SetFlow; `openBrowser` defaults to running the browser command.
    static GoogleSignIn::Flow MakeFlow(DesktopGoogleSignInSettings settings,
                                       std::shared_ptr<MainThreadDispatcher> dispatcher,
                                       OpenBrowser openBrowser = nullptr);

    // One whole sign-in on the calling thread.
    static GoogleSignInResult Run(const DesktopGoogleSignInSettings& settings,
                                  const OpenBrowser& openBrowser);
};

}  // namespace bumpfall
