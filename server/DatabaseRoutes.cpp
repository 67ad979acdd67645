/*
 * Registers the HTTP routes that read and write an account's user data and leaderboard row, and
 * the one that lists the top rows. Each route authenticates the caller first, and a write also
 * needs the account in the path to be the caller's own. A write then validates the JSON body into
 * a node or row and hands the store a callback from AnswerWhenWritten, which sends the answer once
 * the write is over. A helper that fails has already filled in the error response, so the route
 * just returns.
 */
#include "HttpApi.h"
#include "LeaderboardJson.h"
#include "NodeRules.h"
#include "Routes.h"

#include <charconv>

namespace bumpfall::server {
namespace {

// The signed-in account, when it is the owner of the node at `req.matches[1]`; answers otherwise.
std::optional<std::string> AuthenticateOwner(ServerContext& ctx, const HttpRequest& req, HttpResponse& res) {
    auto uid = Authenticate(ctx, req, res);
    // An empty uid means Authenticate has already answered, so it is passed on as it is and its
    // error is not overwritten by the 403.
    if (uid && *uid != req.matches[1].str()) {
        SendError(res, 403, "permission_denied", "an account may only write its own node");
        return std::nullopt;
    }
    return uid;
}

void WriteUserDataRoute(ServerContext& ctx, const HttpRequest& req, HttpResponse& res, bool whole) {
    const auto uid = AuthenticateOwner(ctx, req, res);
    if (!uid) {
        return;
    }
    const auto body = ParseJsonBody(req, res);
    if (!body) {
        return;
    }
    UserDataNode node;
    if (const std::string error = ParseUserData(*body, ctx.settings.maxGameDataBytes, node); !error.empty()) {
        SendError(res, 400, "invalid_value", error);
        return;
    }
    // The answer is made from the node parsed out of this request, for PATCH as well as PUT;
    // nothing is read back from the store. It has to be built before the store call, which takes
    // the finished callback.
    WriteDone done = AnswerWhenWritten(ctx, req, res, UserDataToJson(node));
    if (whole) {
        ctx.store.WriteUserDataThen(*uid, node, std::move(done));
    } else {
        ctx.store.UpdateUserDataThen(*uid, node, std::move(done));
    }
}

}  // namespace

void AddDatabaseRoutes(Router& server, ServerContext& ctx) {
    const std::string userdata = R"(/v1/db/userdata/([^/]+))";
    const std::string row = R"(/v1/db/leaderboards/([^/]+))";

    server.Get(userdata, [&ctx](const HttpRequest& req, HttpResponse& res) {
        const auto uid = Authenticate(ctx, req, res);
        if (!uid) {
            return;
        }
        if (*uid != req.matches[1].str()) {
            SendError(res, 403, "permission_denied", "an account may only read its own profile");
            return;
        }
        const auto node = ctx.store.ReadUserData(*uid);
        // A missing profile is not an error: the client gets status 200 with the JSON value null.
        SendJson(res, 200, node ? UserDataToJson(*node) : nlohmann::json());
    });
    server.Put(userdata, [&ctx](const HttpRequest& req, HttpResponse& res) {
        WriteUserDataRoute(ctx, req, res, true);
    });
    server.Patch(userdata, [&ctx](const HttpRequest& req, HttpResponse& res) {
        WriteUserDataRoute(ctx, req, res, false);
    });

    server.Get(row, [&ctx](const HttpRequest& req, HttpResponse& res) {
        // Being signed in is enough here: unlike user data, a row may be read by accounts other
        // than its owner.
        if (!Authenticate(ctx, req, res)) {
            return;
        }
        // No id holds U+0000; PostgreSQL would read such an id only up to it.
        const std::string uid = req.matches[1].str();
        const auto found =
            uid.find('\0') == std::string::npos ? ctx.store.ReadLeaderboardRow(uid) : std::nullopt;
        SendJson(res, 200, found ? RowToJson(*found) : nlohmann::json());
    });
    server.Put(row, [&ctx](const HttpRequest& req, HttpResponse& res) {
        const auto uid = AuthenticateOwner(ctx, req, res);
        if (!uid) {
            return;
        }
        const auto body = ParseJsonBody(req, res);
        if (!body) {
            return;
        }
        LeaderboardRow parsed;
        if (const std::string error = ParseLeaderboardRow(*body, parsed); !error.empty()) {
            SendError(res, 400, "invalid_value", error);
            return;
        }
        // Set after parsing, so the row goes in under the signed-in account whatever the body
        // held, and before RowToJson, so the answer shows the same uid.
        parsed.uid = *uid;
        ctx.store.WriteLeaderboardRowsThen({parsed}, AnswerWhenWritten(ctx, req, res, RowToJson(parsed)));
    });

    server.Get("/v1/db/leaderboards", [&ctx](const HttpRequest& req, HttpResponse& res) {
        if (!Authenticate(ctx, req, res)) {
            return;
        }
        if (req.has_param("orderBy") && req.get_param_value("orderBy") != "trophy") {
            SendError(res, 400, "invalid_query", "the leaderboard can only be ordered by \"trophy\"");
            return;
        }
        int limit = 100;
        if (req.has_param("limitToLast")) {
            const std::string text = req.get_param_value("limitToLast");
            // from_chars stops at the first character that is not part of the number, so the end
            // pointer is checked too: "50x" parses as 50 but is refused. An empty text or one too
            // large for an int sets ec. Without the parameter the limit stays 100 and is not
            // compared with the configured maximum.
            const auto parsed = std::from_chars(text.data(), text.data() + text.size(), limit);
            if (parsed.ec != std::errc() || parsed.ptr != text.data() + text.size() || limit < 1 ||
                limit > ctx.settings.maxLeaderboardLimit) {
                SendError(res, 400, "invalid_query",
                          "limitToLast must be 1 to " + std::to_string(ctx.settings.maxLeaderboardLimit));
                return;
            }
        }
        res.status = 200;
        res.set_content(TopRowsJson(ctx.store.TopByTrophy(limit)), "application/json");
    });
}

}  // namespace bumpfall::server
