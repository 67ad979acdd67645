#include "HttpApi.h"
#include "Routes.h"

namespace bumpfall::server {
namespace {

bool IsLoopbackAddress(const std::string& address) {
    return address == "::1" || address.rfind("127.", 0) == 0 || address.rfind("::ffff:127.", 0) == 0;
}

constexpr const char* kPrivacyPage = R"(<!DOCTYPE html>
<html lang="en">
<head><meta charset="utf-8"><meta name="viewport" content="width=device-width, initial-scale=1">
<title>Bumpfall - Privacy policy</title></head>
<body style="font-family: sans-serif; max-width: 40em; margin: 2em auto; padding: 0 1em; line-height: 1.5">
<h1>Privacy policy</h1>
<p>Bumpfall keeps your progress (name, trophies, coins, items and country) on your device and, once you
play online, in the game's cloud account so that it can be restored and shown on the leaderboard.</p>
<p>If you sign in with Google, the game receives your account's identifier and display name. Nothing else
from your Google account is read.</p>
<p>The game sends anonymous usage events (matches played, buttons pressed, ads watched) to improve the
game, and asks an IP-geolocation service for your country to know whether this consent is needed.</p>
<p>Rewarded ads are shown only when you ask for them.</p>
<p>To have your data removed, unlink your Google account in the settings and delete the game, or write
to the studio.</p>
</body>
</html>
)";

}  // namespace

void AddOperationsRoutes(Router& server, ServerContext& ctx) {
    server.Get("/healthz", [&ctx](const HttpRequest&, HttpResponse& res) {
        try {
            ctx.store.Ping();
            SendJson(res, 200, {{"status", "ok"}});
        } catch (const std::exception&) {
            SendJson(res, 503, {{"status", "database unavailable"}});
        }
    });

    // Stands in for the IP-geolocation service of the consent check, so that nothing leaves the machine.
    server.Get("/v1/geo/country", [&ctx](const HttpRequest&, HttpResponse& res) {
        res.set_content(ctx.settings.geoCountry, "text/plain");
    });

    // The same in the plain-text shape the game asks for ("/line/?fields=countryCode"). Only a loopback
    // caller has a known country; for any other there is no geolocation data, and the refusal makes the
    // game ask for consent rather than assume none is needed.
    server.Get("/line/", [&ctx](const HttpRequest& req, HttpResponse& res) {
        if (!IsLoopbackAddress(ClientAddress(ctx, req))) {
            res.status = 503;
            res.set_content("no geolocation data for this address\n", "text/plain");
            return;
        }
        res.set_content(ctx.settings.geoCountry, "text/plain");
    });

    server.Get("/game/privacy.html", [](const HttpRequest&, HttpResponse& res) {
        res.set_content(kPrivacyPage, "text/html; charset=utf-8");
    });
}

}  // namespace bumpfall::server
