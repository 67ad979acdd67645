/*
 * Serves the remote config to clients and lets an admin read and change it. ConfigState builds the
 * answer for all three routes from the stored entries, and the admin's GET adds the in-app
 * defaults. A PATCH checks every change before its single WriteConfig, so one bad value leaves the
 * stored config as it was, and then answers with the state read back.
 */
#include "HttpApi.h"
#include "RemoteConfigKeys.h"
#include "Routes.h"
#include "TokenCrypto.h"

#include <algorithm>

namespace bumpfall::server {
namespace {

nlohmann::json ConfigState(ServerContext& ctx) {
    nlohmann::json values = nlohmann::json::object();
    int64_t updatedAt = 0;
    for (const ConfigEntry& entry : ctx.store.ReadConfig()) {
        values[entry.key] = nlohmann::json::parse(entry.valueJson, nullptr, false);
        // The newest entry's time stands for the whole config; with no entries it stays 0.
        updatedAt = std::max(updatedAt, entry.updatedAt);
    }
    return {{"values", values}, {"lastUpdateTime", updatedAt}, {"fetchTime", ctx.clock()}};
}

bool AuthenticateAdmin(ServerContext& ctx, const HttpRequest& req, HttpResponse& res) {
    // Must come first: an empty configured token would equal the empty rest of a bare "Bearer "
    // header.
    if (ctx.settings.adminToken.empty()) {
        SendError(res, 403, "admin_disabled", "no admin token is configured on this server");
        return false;
    }
    const std::string header = req.get_header_value("Authorization");
    // rfind at position 0 is a prefix test, and it guarantees the seven characters that substr(7)
    // skips.
    if (header.rfind("Bearer ", 0) != 0 || !ConstantTimeEquals(header.substr(7), ctx.settings.adminToken)) {
        SendError(res, 401, "unauthenticated", "the admin token is missing or wrong");
        return false;
    }
    NoteRequestAccount("admin");
    return true;
}

}  // namespace

void AddConfigRoutes(Router& server, ServerContext& ctx) {
    server.Get("/v1/config",
               [&ctx](const HttpRequest&, HttpResponse& res) { SendJson(res, 200, ConfigState(ctx)); });

    server.Get("/v1/admin/config", [&ctx](const HttpRequest& req, HttpResponse& res) {
        if (!AuthenticateAdmin(ctx, req, res)) {
            return;
        }
        nlohmann::json state = ConfigState(ctx);
        nlohmann::json defaults = nlohmann::json::object();
        for (const RemoteConfigKey& key : RemoteConfigKeys()) {
            defaults[key.name] = key.defaultValue;
        }
        state["defaults"] = defaults;
        SendJson(res, 200, state);
    });

    server.Patch("/v1/admin/config", [&ctx](const HttpRequest& req, HttpResponse& res) {
        if (!AuthenticateAdmin(ctx, req, res)) {
            return;
        }
        const auto body = ParseJsonBody(req, res);
        if (!body) {
            return;
        }
        // The size test refuses any field beside "values" instead of ignoring it.
        if (!body->is_object() || body->size() != 1 || !body->contains("values") ||
            !(*body)["values"].is_object()) {
            SendError(res, 400, "invalid_request", "the body must be {\"values\": {key: value or null}}");
            return;
        }
        std::vector<std::pair<std::string, std::optional<std::string>>> changes;
        for (const auto& [key, value] : (*body)["values"].items()) {
            // null puts a key back to its in-app default.
            const std::string error = value.is_null()
                                          ? (IsRemoteConfigKey(key) ? "" : "unknown key \"" + key + "\"")
                                          : CheckRemoteConfigValue(key, value);
            if (!error.empty()) {
                SendError(res, 400, "invalid_value", error);
                return;
            }
            // Values are kept as JSON text, so the text abc is stored with its quotes and
            // ConfigState can parse it back to the same type.
            changes.emplace_back(key,
                                 value.is_null() ? std::nullopt : std::optional<std::string>(value.dump()));
        }
        ctx.store.WriteConfig(changes, ctx.clock());
        SendJson(res, 200, ConfigState(ctx));
    });
}

}  // namespace bumpfall::server
