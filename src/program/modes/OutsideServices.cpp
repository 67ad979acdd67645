/*
 * Sets up what the program needs from outside its own process: the service settings, the Google
 * sign-in flow and the opener for web pages. The settings come first because the other two are
 * built from their values. The sign-in and the opener share one browser command.
 */
#include "modes/OutsideServices.h"

#include "online/ServiceSettings.h"
#include "platform/cloud/DesktopGoogleSignIn.h"
#include "platform/cloud/GoogleSignIn.h"
#include "platform/core/Log.h"
#include "platform/system/BrowserProcess.h"
#include "platform/system/ExternalUrl.h"

namespace bumpfall {
namespace {

bool IsWebAddress(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

}  // namespace

void InstallOutsideServices(const std::filesystem::path& dataDir, const std::string& serverUrl,
                            std::shared_ptr<MainThreadDispatcher> dispatcher) {
    ServiceSettings::Set(ServiceSettings::Load(dataDir / ServiceSettings::kFileName, serverUrl));
    const ServiceSettings& settings = ServiceSettings::Current();

    DesktopGoogleSignInSettings google;
    google.issuer = settings.googleIssuer;
    google.clientId = settings.googleClientId;
    google.browserCommand = settings.browserCommand;
    GoogleSignIn::SetFlow(DesktopGoogleSignIn::MakeFlow(google, std::move(dispatcher)));

    // The command is captured by value, so the opener keeps its own copy. An address that is not a
    // web one stops at the first test: no browser starts and nothing is logged.
    ExternalUrl::SetOpener([command = settings.browserCommand](const std::string& url) {
        if (IsWebAddress(url) && !OpenInBrowser(command, url)) {
            Log::Warning("could not start the browser \"" + command + "\"");
        }
    });
}

}  // namespace bumpfall
