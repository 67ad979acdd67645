#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace bumpfall {

// Addresses and identifiers of the outside services the game calls: read once at start from the
// `key=value` file "services.cfg" in the data directory, on top of defaults that follow the game
// server. None is a secret.
struct ServiceSettings {
    static constexpr const char* kFileName = "services.cfg";

    std::string googleIssuer;    // "google_issuer"; its discovery document names the endpoints
    std::string googleClientId;  // "google_client_id"
    std::string browserCommand;  // "browser_command", run with one web address as its argument
    std::string geolocationUrl;  // "geolocation_url"; empty: the consent check is not made
    std::string privacyPageUrl;  // "privacy_page_url"
    std::string storePackageId;  // "store_package_id"

    // With a game server ("http://host:port", may be empty) the issuer, geolocation and privacy page
    // are the server's own (its development issuer and stand-ins), so nothing leaves the machine.
    static ServiceSettings Defaults(std::string_view serverUrl);
    // Defaults, then the entries of `text`: one `key=value` a line, '#' starts a comment line, white
    // space around keys and values ignored. Unknown keys and lines without '=' are logged and skipped.
    static ServiceSettings Parse(std::string_view text, std::string_view serverUrl);
    // Parse() of the file; a missing file leaves the defaults.
    static ServiceSettings Load(const std::filesystem::path& file, std::string_view serverUrl);

    // The settings in use; the defaults without a server until Set() is called.
    static const ServiceSettings& Current();
    static void Set(ServiceSettings settings);

    // "market://details?id=" + the package identifier.
    std::string StorePageUrl() const;
};

}  // namespace bumpfall
