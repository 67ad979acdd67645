/*
 * Builds the addresses and identifiers of outside services in layers: defaults derived from the
 * game server, then the entries of a text file on top. Load reads the file and hands its text to
 * Parse, which starts from Defaults. The result takes effect only when passed to Set; until then
 * Current returns the defaults for no server.
 */
#include "online/ServiceSettings.h"

#include <fstream>
#include <sstream>

#include "platform/core/EngineLocal.h"
#include "platform/core/Log.h"

namespace bumpfall {
namespace {

// The result is a view into the argument's storage and must not outlive it. Stripping the carriage
// return matters because Load opens the file in binary mode, where Windows line ends stay in the
// text.
std::string_view Trim(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n";
    const size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

// Keys match exactly, including case. A new setting needs an entry here too, or Parse will skip
// its line as unknown. The pointer leads into the given settings object.
std::string* Field(ServiceSettings& settings, std::string_view key) {
    if (key == "google_issuer")
        return &settings.googleIssuer;
    if (key == "google_client_id")
        return &settings.googleClientId;
    if (key == "browser_command")
        return &settings.browserCommand;
    if (key == "geolocation_url")
        return &settings.geolocationUrl;
    if (key == "privacy_page_url")
        return &settings.privacyPageUrl;
    if (key == "store_package_id")
        return &settings.storePackageId;
    return nullptr;
}

EngineLocal<ServiceSettings>& Live() {
    // A function-local static is built on first use, so it does not depend on the initialization
    // order of other source files.
    static EngineLocal<ServiceSettings> settings{ServiceSettings::Defaults({})};
    return settings;
}

}  // namespace

ServiceSettings ServiceSettings::Defaults(std::string_view serverUrl) {
    ServiceSettings settings;
    settings.browserCommand = "xdg-open";
    settings.storePackageId = "com.corvane.bumpfall";
    // Without a server, the client id, geolocation address and privacy page stay empty unless the
    // file supplies them.
    if (serverUrl.empty()) {
        settings.googleIssuer = "https://accounts.google.com";
        return settings;
    }
    std::string server(serverUrl);
    // Trailing slashes would double up with the paths below: "host//" becomes "host" and then
    // "host/dev". The empty check covers input made only of slashes, where back() would be
    // undefined.
    while (!server.empty() && server.back() == '/') {
        server.pop_back();
    }
    settings.googleIssuer = server + "/dev";
    settings.googleClientId = "bumpfall-dev";
    settings.geolocationUrl = server + "/line/?fields=countryCode";
    settings.privacyPageUrl = server + "/game/privacy.html";
    return settings;
}

ServiceSettings ServiceSettings::Parse(std::string_view text, std::string_view serverUrl) {
    ServiceSettings settings = Defaults(serverUrl);
    std::istringstream lines{std::string(text)};
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        // Blank and comment lines count too, so the number in the warning matches the line in the
        // file.
        ++number;
        const std::string_view entry = Trim(line);
        if (entry.empty() || entry.front() == '#') {
            continue;
        }
        // The split is at the first '=', so a value may contain more of them, such as an address
        // with a query. An empty value replaces the default with an empty string, and the last of
        // several equal keys wins.
        const size_t equals = entry.find('=');
        std::string* field =
            equals == std::string_view::npos ? nullptr : Field(settings, Trim(entry.substr(0, equals)));
        if (field == nullptr) {
            Log::Warning(std::string(kFileName) + ": line " + std::to_string(number) + " skipped");
            continue;
        }
        *field = Trim(entry.substr(equals + 1));
    }
    return settings;
}

ServiceSettings ServiceSettings::Load(const std::filesystem::path& file, std::string_view serverUrl) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return Defaults(serverUrl);
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), serverUrl);
}

const ServiceSettings& ServiceSettings::Current() {
    return Live().value();
}

void ServiceSettings::Set(ServiceSettings settings) {
    Live() = std::move(settings);
}

std::string ServiceSettings::StorePageUrl() const {
    return "market://details?id=" + storePackageId;
}

}  // namespace bumpfall
