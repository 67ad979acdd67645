/*
 * Checks how service addresses are derived from a server address and how a settings file changes
 * them. Defaults gives the starting values, Parse lays the entries of a text over them, and Load
 * does the same with a file.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "online/ServiceSettings.h"
#include "support/TempDirectory.h"

namespace bumpfall {
namespace {

TEST(ServiceSettingsTest, AServerProvidesEveryServiceAddressAndNoneIsSetWithout) {
    const ServiceSettings local = ServiceSettings::Defaults("http://127.0.0.1:4100/");
    // The slash at the end of the address must not be doubled in the derived ones.
    EXPECT_EQ(local.googleIssuer, "http://127.0.0.1:4100/dev");
    EXPECT_EQ(local.googleClientId, "bumpfall-dev");
    EXPECT_EQ(local.geolocationUrl, "http://127.0.0.1:4100/line/?fields=countryCode");
    EXPECT_EQ(local.privacyPageUrl, "http://127.0.0.1:4100/game/privacy.html");

    // Without a server the issuer is Google's public one, while the client id and geolocation
    // address stay empty.
    const ServiceSettings offline = ServiceSettings::Defaults("");
    EXPECT_EQ(offline.googleIssuer, "https://accounts.google.com");
    EXPECT_EQ(offline.googleClientId, "");
    EXPECT_EQ(offline.geolocationUrl, "");
    EXPECT_EQ(offline.StorePageUrl(), "market://details?id=com.corvane.bumpfall");
}

TEST(ServiceSettingsTest, FileEntriesOverrideTheDefaultsAndBadLinesAreSkipped) {
    const ServiceSettings settings = ServiceSettings::Parse(
        "# local services\r\n"
        "  google_client_id =  my-client  \r\n"
        "store_package_id=com.example.game\n"
        "no equals sign here\n"
        "unknown_key=1\n"
        "geolocation_url=http://geo.test/line/?fields=countryCode=x\n"
        "privacy_page_url=\n",
        "http://127.0.0.1:9");
    // Spaces around key and value are dropped, and so is the carriage return.
    EXPECT_EQ(settings.googleClientId, "my-client");
    EXPECT_EQ(settings.googleIssuer, "http://127.0.0.1:9/dev");
    EXPECT_EQ(settings.StorePageUrl(), "market://details?id=com.example.game");
    EXPECT_EQ(settings.geolocationUrl,
              "http://geo.test/line/?fields=countryCode=x");  // split at the first '='
    // An entry with an empty value still replaces the default.
    EXPECT_EQ(settings.privacyPageUrl, "");
}

TEST(ServiceSettingsTest, LoadReadsTheFileAndAMissingFileLeavesTheDefaults) {
    test::TempDirectory directory;
    const auto file = directory.Path() / ServiceSettings::kFileName;
    EXPECT_EQ(ServiceSettings::Load(file, "").browserCommand, "xdg-open");
    // The temporary stream closes at the end of this statement, so the text is on disk before Load
    // reads it.
    std::ofstream(file) << "browser_command=true\n";
    EXPECT_EQ(ServiceSettings::Load(file, "").browserCommand, "true");
}

}  // namespace
}  // namespace bumpfall
