#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cloud/HttpClient.h"
#include "platform/core/Component.h"
#include "platform/core/EngineLocal.h"

namespace bumpfall {

class AnimatedButton;
class GameObject;

// Asks players in the European Union and the United Kingdom, once, to accept the privacy terms. The
// country comes from the IP-geolocation endpoint of the service settings; when it cannot be told, the
// dialog is shown and the check runs again at the next start. Persistent: the first instance lives for
// the whole run; a later one destroys itself at its creation.
class EULADialog : public Component {
public:
    static constexpr const char* IS_ACCEPT_GDPR = "IS_ACCEPT_GDPR";
    // The 27 member states and the United Kingdom, upper case.
    static const std::vector<std::string> listEUCountryCode;

    // The live instance, or null.
    static EngineLocal<EULADialog*> Instance;

    GameObject* goContainer = nullptr;  // the dialog; hidden unless asking
    AnimatedButton* btnPolicy = nullptr;
    AnimatedButton* btnOk = nullptr;

    // The geolocation answer read as the dialog reads it: trimmed and upper-cased.
    static std::string CountryCodeOf(std::string_view body);
    static bool IsEUCountry(std::string_view countryCode);

    void Awake() override;
    void OnDestroy() override;

private:
    void CheckCountry(const std::string& url);
    void OnCountryAnswer(const HttpResponse& response);
    void Show();
    void Hide();
    void Accept();

    // Carries the lookup; gone with the dialog, and with it an answer still on its way.
    std::unique_ptr<HttpClient> http;
};

}  // namespace bumpfall
