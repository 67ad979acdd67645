/*
 * Decides at creation whether the consent dialog is needed, and remembers the outcome in a saved
 * flag. Awake stops early if the flag is set or there is no lookup address; otherwise it sends one
 * request, and the answer either shows the dialog or sets the flag. Accepting sets the same flag,
 * so a set flag means that no question is due, not necessarily that the player pressed the button.
 */
#include "dialogs/EULADialog.h"

#include <algorithm>

#include "online/ServiceSettings.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/MainThreadDispatcher.h"
#include "platform/system/ExternalUrl.h"
#include "util/PlayerPrefX.h"
#include "widgets/AnimatedButton.h"
#include "widgets/Popup.h"

namespace bumpfall {

EngineLocal<EULADialog*> EULADialog::Instance;

const std::vector<std::string> EULADialog::listEUCountryCode = {
    "AT", "BE", "BG", "HR", "CY", "CZ", "DK", "EE", "FI", "FR", "DE", "GR", "HU", "IE",
    "IT", "LV", "LT", "LU", "MT", "NL", "PL", "PT", "RO", "SK", "SI", "ES", "SE", "GB",
};

namespace {

constexpr long kGeolocationTimeoutSeconds = 10;

// A country code is a short line of text; anything else is not an answer.
bool IsReadable(std::string_view body) {
    // Bytes from 0x7F up fail, as do control characters other than tab, carriage return and line
    // feed, so text beyond ASCII is turned down.
    return std::all_of(body.begin(), body.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte >= 0x20 && byte < 0x7F) || c == '\t' || c == '\r' || c == '\n';
    });
}

}  // namespace

std::string EULADialog::CountryCodeOf(std::string_view body) {
    constexpr std::string_view kSpace = " \t\r\n\v\f";
    const size_t first = body.find_first_not_of(kSpace);
    if (first == std::string_view::npos) {
        return {};
    }
    // For " de\n" first is 1 and the last kept position is 2, so 2 - 1 + 1 = 2 characters are
    // kept, and the step below makes them "DE".
    std::string code(body.substr(first, body.find_last_not_of(kSpace) - first + 1));
    std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    });
    return code;
}

// The comparison is exact and the list is upper case, so pass the result of CountryCodeOf: "de"
// would not be found.
bool EULADialog::IsEUCountry(std::string_view countryCode) {
    return std::find(listEUCountryCode.begin(), listEUCountryCode.end(), countryCode) !=
           listEUCountryCode.end();
}

void EULADialog::Awake() {
    if (Instance != nullptr && Instance != this) {
        // Leaves before any button is bound or request sent; OnDestroy then keeps Instance,
        // because it points to the other object.
        Destroy(&gameObject());
        return;
    }
    Instance = this;
    DontDestroyOnLoad(&gameObject());
    if (btnPolicy != nullptr) {
        btnPolicy->onClick.AddListener(
            [] { ExternalUrl::OpenURL(ServiceSettings::Current().privacyPageUrl); });
    }
    if (btnOk != nullptr) {
        btnOk->onClick.AddListener([this] { Accept(); });
    }
    if (goContainer != nullptr) {
        goContainer->SetActive(false);
    }
    if (PlayerPrefX::GetBool(IS_ACCEPT_GDPR, false)) {
        return;
    }
    const std::string& url = ServiceSettings::Current().geolocationUrl;
    // The flag stays unset here, so a later start with an address configured still makes the
    // check.
    if (url.empty()) {
        Log::Info("EULADialog: no geolocation endpoint is set; consent is not asked");
        return;
    }
    CheckCountry(url);
}

void EULADialog::OnDestroy() {
    http.reset();
    if (Instance == this) {
        Instance = nullptr;
    }
}

void EULADialog::CheckCountry(const std::string& url) {
    HttpRequest request;
    request.url = url;
    request.timeoutSeconds = kGeolocationTimeoutSeconds;
    http = std::make_unique<HttpClient>(MainThreadDispatcher::Current());
    http->Send(std::move(request), [this](const HttpResponse& response) { OnCountryAnswer(response); });
}

void EULADialog::OnCountryAnswer(const HttpResponse& response) {
    if (response.status < 200 || response.status >= 300 || !IsReadable(response.body)) {
        Log::Warning("EULADialog: no country from the geolocation service (status " +
                     std::to_string(response.status) + ")");
        Show();
        return;
    }
    if (!response.body.empty() && IsEUCountry(CountryCodeOf(response.body))) {
        Log::Info("ahihi: Is EU Guy");
        Show();
        return;
    }
    Log::Info("ahihi: not EU guy");
    // Saved so that later starts skip the lookup as well as the dialog.
    PlayerPrefX::SetBool(IS_ACCEPT_GDPR, true);
}

void EULADialog::Show() {
    if (goContainer != nullptr) {
        goContainer->SetActive(true);
    }
}

void EULADialog::Hide() {
    if (goContainer == nullptr) {
        return;
    }
    if (Popup* popup = goContainer->GetComponent<Popup>()) {
        popup->_Close();
    } else {
        goContainer->SetActive(false);
    }
}

void EULADialog::Accept() {
    PlayerPrefX::SetBool(IS_ACCEPT_GDPR, true);
    Hide();
}

}  // namespace bumpfall
