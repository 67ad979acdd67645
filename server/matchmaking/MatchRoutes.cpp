/*
 * Serves the HTTP routes that join a match, cancel the search and read a match's record. Each
 * handler authenticates first, then checks that matchmaking is configured, and only then touches
 * the MatchBook. A join goes from JSON body to a half-filled MatchTicket, through MatchBook::Join
 * for the seat, and back as a sealed ticket with the arena's address. The handlers keep a
 * reference to the context and a bare pointer to the matchmaking state, so both must outlive the
 * router.
 */
#include "HttpApi.h"
#include "NodeRules.h"
#include "Routes.h"
#include "TokenCrypto.h"
#include "matchmaking/Matchmaking.h"
#include "naming/PlayerNameRules.h"

#include <algorithm>
#include <cctype>

namespace bumpfall::server {
namespace {

using nlohmann::json;

// The type check must come first because get_ref throws on a value that is not a string. The cast
// matters too: isalnum is undefined for a negative char, which a non-ASCII byte can be.
bool IsItemId(const json& item) {
    if (!item.is_string()) {
        return false;
    }
    const auto& id = item.get_ref<const std::string&>();
    return !id.empty() && id.size() <= 16 && std::all_of(id.begin(), id.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
    });
}

// The fighter a join names: {"name", "flag", "outfit": [item ids]}; "" on success, or what is wrong.
std::string ParseFighter(const json& body, MatchTicket& out) {
    // Exactly three members plus the three names rules out extra keys. It also guards the lookups
    // below, since operator[] on a const object requires the key to exist.
    if (!body.is_object() || body.size() != 3 || !body.contains("name") || !body.contains("flag") ||
        !body.contains("outfit")) {
        return "the body must be {\"name\", \"flag\", \"outfit\"}";
    }
    const json& name = body["name"];
    if (!name.is_string() || !IsValidPlayerName(name.get_ref<const std::string&>())) {
        return "\"name\" must be a valid player name";
    }
    const json& flag = body["flag"];
    if (!flag.is_string() || (!flag.get_ref<const std::string&>().empty() &&
                              !IsValidCountryCode(flag.get_ref<const std::string&>()))) {
        return "\"flag\" must be a country code or \"\"";
    }
    const json& outfit = body["outfit"];
    if (!outfit.is_array() || outfit.empty() || outfit.size() > kMaxTicketOutfitItems ||
        !std::all_of(outfit.begin(), outfit.end(), IsItemId)) {
        return "\"outfit\" must be 1 to 16 item ids";
    }
    // `out` is written only after all checks have passed, so a refused body leaves the ticket
    // untouched.
    out.name = name;
    out.flag = flag;
    out.outfit = outfit.get<std::vector<std::string>>();
    return "";
}

// Starting from json::array() makes an unreported match give [] rather than null. A bot's seat
// keeps its "uid" key, with null as the value.
json RecordToJson(const MatchRecord& record) {
    json result = json::array();
    for (const SeatResult& seat : record.result) {
        result.push_back({{"seat", seat.seat},
                          {"uid", seat.uid ? json(*seat.uid) : json()},
                          {"place", seat.place},
                          {"knockouts", seat.knockouts}});
    }
    return {{"matchId", record.matchId},
            {"seats", record.seats},
            {"finished", record.finishedAtMs.has_value()},
            {"result", result}};
}

}  // namespace

// On false the 503 has already been written, so the caller must just return.
bool MatchmakingOn(Matchmaking* matchmaking, HttpResponse& res) {
    if (!matchmaking) {
        SendError(res, 503, "matchmaking_unavailable", "online matches are not configured on this server");
    }
    return matchmaking != nullptr;
}

void AddMatchRoutes(Router& server, ServerContext& ctx, Matchmaking* matchmaking) {
    server.Post("/v1/match/join", [&ctx, matchmaking](const HttpRequest& req, HttpResponse& res) {
        const auto uid = Authenticate(ctx, req, res);
        if (!uid || !MatchmakingOn(matchmaking, res)) {
            return;
        }
        const auto body = ParseJsonBody(req, res);
        if (!body) {
            return;
        }
        MatchTicket ticket;
        if (const std::string error = ParseFighter(*body, ticket); !error.empty()) {
            SendError(res, 400, "invalid_value", error);
            return;
        }
        // One clock reading serves the seat search, the ticket's expiry and the countdown, so the
        // three agree.
        const int64_t now = UnixMillis();
        // Both ids are made before it is known whether they are needed. Twelve random bytes encode
        // to 16 characters, which fits the id pattern of the read route below.
        const auto grant = matchmaking->book.Join(*uid, Base64UrlEncode(RandomBytes(12)),
                                                  Base64UrlEncode(RandomBytes(16)), now);
        if (!grant) {
            res.set_header("Retry-After", "1");
            SendError(res, 503, "no_arena", "no arena has room for a match; try again");
            return;
        }
        // The ids come from the grant, not from the fresh ones above, because Join may return a
        // seat held since an earlier call. Such a repeat seals a new ticket with the same
        // ticketId, but with this request's fighter and a later expiry.
        ticket.ticketId = grant->ticketId;
        ticket.uid = *uid;
        ticket.matchId = grant->matchId;
        ticket.seat = grant->seat;
        // Expiry is in whole seconds while `now` is in milliseconds: 1700000000999 with a
        // 60-second lifetime gives 1700000060.
        ticket.expiresAt = now / 1000 + matchmaking->ticketSeconds;
        // "startsInMs" is relative, so the client's clock need not match the server's. A start at
        // 103500 seen at 100000 gives 3500, and a match this join has just filled gives 0.
        SendJson(res, 200,
                 {{"matchId", grant->matchId},
                  {"seat", grant->seat},
                  {"seats", matchmaking->book.Rules().seats},
                  {"arena", grant->address},
                  {"ticket", *SealTicket(matchmaking->ticketKey, ticket)},
                  {"expiresIn", matchmaking->ticketSeconds},
                  {"startsInMs", std::max<int64_t>(0, grant->startsAtMs - now)}});
    });

    server.Post("/v1/match/cancel", [&ctx, matchmaking](const HttpRequest& req, HttpResponse& res) {
        const auto uid = Authenticate(ctx, req, res);
        if (!uid || !MatchmakingOn(matchmaking, res)) {
            return;
        }
        // The two refusals share status 409, so clients must tell them apart by the error code.
        switch (matchmaking->book.Cancel(*uid, UnixMillis())) {
            case CancelOutcome::Cancelled:
                SendJson(res, 200, json::object());
                break;
            case CancelOutcome::AlreadyStarted:
                SendError(res, 409, "match_started", "the match has started; its seat cannot be given up");
                break;
            case CancelOutcome::NotSearching:
                SendError(res, 409, "not_searching", "this account holds no seat in a match");
                break;
        }
    });

    server.Get(R"(/v1/match/([A-Za-z0-9_-]{1,64}))",
               [&ctx, matchmaking](const HttpRequest& req, HttpResponse& res) {
                   if (!Authenticate(ctx, req, res) || !MatchmakingOn(matchmaking, res)) {
                       return;
                   }
                   // matches[1] is the id captured by the route's pattern, which limits it to 64
                   // characters.
                   const auto record = matchmaking->book.Read(req.matches[1].str());
                   if (!record) {
                       SendError(res, 404, "unknown_match", "no such match");
                       return;
                   }
                   SendJson(res, 200, RecordToJson(*record));
               });
}

}  // namespace bumpfall::server
