/*
 * Registers the two routes through which arenas talk to matchmaking: a heartbeat, answered with
 * the matches the arena is to host, and a match result. Both go through the same gate first, which
 * checks that matchmaking is on, then the arena key, then that the body is JSON, and which answers
 * by itself on failure. The handlers then check the shape of the body before any value reaches the
 * match book.
 */
#include "HttpApi.h"
#include "Routes.h"
#include "TokenCrypto.h"
#include "matchmaking/Matchmaking.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace bumpfall::server {
namespace {

using nlohmann::json;

constexpr int kMaxArenaCapacity = 100000;
constexpr size_t kMaxSeats = 64;

bool AuthenticateArena(const Matchmaking& matchmaking, const HttpRequest& req, HttpResponse& res) {
    const std::string header = req.get_header_value("Authorization");
    // The scheme is matched with this exact case and a single space; what follows its 7 bytes is
    // compared as the key.
    if (header.rfind("Bearer ", 0) != 0 || !ConstantTimeEquals(header.substr(7), matchmaking.arenaKey)) {
        SendError(res, 401, "unauthenticated", "the arena key is missing or wrong");
        return false;
    }
    NoteRequestAccount("arena");
    return true;
}

// The body of a request from an arena; none, having answered, when matchmaking is off, the arena key is
// wrong or the body is not JSON.
std::optional<json> ArenaRequestBody(Matchmaking* matchmaking, const HttpRequest& req, HttpResponse& res) {
    // The order matters: the pointer may be null and is dereferenced only after MatchmakingOn has
    // returned true.
    if (!MatchmakingOn(matchmaking, res) || !AuthenticateArena(*matchmaking, req, res)) {
        return std::nullopt;
    }
    return ParseJsonBody(req, res);
}

// Length is counted in bytes, and empty text fails. The type is tested first because get_ref
// throws on a value that is not a string.
bool IsText(const json& value, size_t maxBytes, bool (*allowed)(char)) {
    if (!value.is_string()) {
        return false;
    }
    const auto& text = value.get_ref<const std::string&>();
    return !text.empty() && text.size() <= maxBytes && std::all_of(text.begin(), text.end(), allowed);
}

bool IsIdCharacter(char c) {
    // The cast is needed because isalnum is undefined for negative values, which a plain char can
    // hold.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' || c == ':';
}

bool IsAddressCharacter(char c) {
    return c > ' ' && c < 0x7F;
}

bool IsCount(const json& value, int64_t low, int64_t high) {
    // A number written as 3.0 is not an integer and fails. An unsigned value too large for int64_t
    // turns negative and so falls below the low bounds of 0 and 1 used here.
    return value.is_number_integer() && value.get<int64_t>() >= low && value.get<int64_t>() <= high;
}

// {"seats": [{"seat", "place", "knockouts"}]}: each seat 0..n-1 once, the places 1..n once each.
std::string ParseResult(const json& seats, std::vector<SeatResult>& out) {
    if (!seats.is_array() || seats.empty() || seats.size() > kMaxSeats) {
        return "\"seats\" must be an array of 1 to 64 seats";
    }
    const auto n = static_cast<int64_t>(seats.size());
    std::set<int64_t> seen;
    std::set<int64_t> places;
    for (const json& seat : seats) {
        // Exactly three members, with the three names present, leaves no room for an unknown one.
        // Each contains comes before its access, since reading a missing key of a const object is
        // undefined.
        if (!seat.is_object() || seat.size() != 3 || !seat.contains("seat") ||
            !IsCount(seat["seat"], 0, n - 1) || !seat.contains("place") || !IsCount(seat["place"], 1, n) ||
            !seat.contains("knockouts") || !IsCount(seat["knockouts"], 0, n - 1)) {
            return "each seat must be {\"seat\": 0..n-1, \"place\": 1..n, \"knockouts\": 0..n-1}";
        }
        // With n values in a range of n numbers, no duplicate also means none is missing. For
        // three seats, the places 1, 2, 2 fail at the third.
        if (!seen.insert(seat["seat"].get<int64_t>()).second ||
            !places.insert(seat["place"].get<int64_t>()).second) {
            return "every seat and every place must appear once";
        }
        out.push_back({seat["seat"].get<int>(), seat["place"].get<int>(), seat["knockouts"].get<int>(), {}});
    }
    return "";
}

json RosterToJson(const MatchRoster& roster, int64_t now) {
    json people = json::array();
    for (const RosterSeat& seat : roster.people) {
        people.push_back({{"seat", seat.seat}, {"uid", seat.uid}, {"ticketId", seat.ticketId}});
    }
    return {{"matchId", roster.matchId},
            {"seats", roster.seats},
            {"startsInMs", std::max<int64_t>(0, roster.startsAtMs - now)},
            {"people", people}};
}

}  // namespace

// The handlers keep a copy of the pointer, so the object must outlive the router; null is allowed.
void AddArenaRoutes(Router& server, ServerContext&, Matchmaking* matchmaking) {
    server.Post("/v1/arena/heartbeat", [matchmaking](const HttpRequest& req, HttpResponse& res) {
        const auto body = ArenaRequestBody(matchmaking, req, res);
        if (!body) {
            return;
        }
        if (!body->is_object() || body->size() != 3 ||
            !IsText(body->value("arenaId", json()), 64, IsIdCharacter) ||
            !IsText(body->value("address", json()), 255, IsAddressCharacter) ||
            !IsCount(body->value("capacity", json()), 0, kMaxArenaCapacity)) {
            SendError(res, 400, "invalid_value",
                      "the body must be {\"arenaId\", \"address\": \"host:port\", \"capacity\": matches}");
            return;
        }
        // One reading of the clock serves both the book and the time left in each roster.
        const int64_t now = UnixMillis();
        json matches = json::array();
        for (const MatchRoster& roster : matchmaking->book.Heartbeat(
                 {(*body)["arenaId"], (*body)["address"], (*body)["capacity"].get<int>()}, now)) {
            matches.push_back(RosterToJson(roster, now));
        }
        SendJson(res, 200, {{"matches", matches}});
    });

    server.Post("/v1/arena/result", [matchmaking](const HttpRequest& req, HttpResponse& res) {
        const auto body = ArenaRequestBody(matchmaking, req, res);
        if (!body) {
            return;
        }
        if (!body->is_object() || body->size() != 3 ||
            !IsText(body->value("arenaId", json()), 64, IsIdCharacter) ||
            !IsText(body->value("matchId", json()), 64, IsIdCharacter) || !body->contains("seats")) {
            SendError(res, 400, "invalid_value", "the body must be {\"arenaId\", \"matchId\", \"seats\"}");
            return;
        }
        std::vector<SeatResult> result;
        if (const std::string error = ParseResult((*body)["seats"], result); !error.empty()) {
            SendError(res, 400, "invalid_value", error);
            return;
        }
        switch (matchmaking->book.Report((*body)["arenaId"], (*body)["matchId"], result, UnixMillis())) {
            case ReportOutcome::Stored:
                SendJson(res, 200, json::object());
                break;
            case ReportOutcome::UnknownMatch:
                SendError(res, 404, "unknown_match", "this arena hosts no such match");
                break;
            case ReportOutcome::AlreadyReported:
                SendError(res, 409, "already_reported", "the match's result is already stored");
                break;
            // ParseResult knows only the size of the list it is given: three consistent seats pass
            // there even if the match has four, so the count is settled here.
            case ReportOutcome::WrongSeatCount:
                SendError(res, 400, "invalid_value", "the result must name every seat of the match");
                break;
        }
    });
}

}  // namespace bumpfall::server
