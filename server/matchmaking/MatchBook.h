#pragma once

#include "matchmaking/MatchSql.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bumpfall::server {

// How matches are made; times in milliseconds.
struct MatchRules {
    int seats = 13;                    // fighters per match: people first, bots in the rest
    int64_t searchWaitMs = 5000;       // from a match's first person to its start with bots
    int64_t arenaDeadMs = 5000;        // an arena unheard of for this long is not offered
    int64_t matchLifetimeMs = 600000;  // an unreported match stops holding its arena's room after this
};

struct ArenaBeat {
    std::string arenaId;
    std::string address;  // where players reach it, "host:port"
    int capacity = 0;     // matches it hosts at once
};

// A seat held by an account.
struct SeatGrant {
    std::string matchId;
    int seat = 0;
    std::string ticketId;
    std::string arenaId;
    std::string address;
    int64_t startsAtMs = 0;  // the search's end, or when the last seat filled
};

struct RosterSeat {
    int seat = 0;
    std::string uid;
    std::string ticketId;
};

// An arena's match that has not reported its result: the people seated so far.
struct MatchRoster {
    std::string matchId;
    int seats = 0;
    int64_t startsAtMs = 0;
    std::vector<RosterSeat> people;
};

struct SeatResult {
    int seat = 0;
    int place = 0;  // 1 is the winner
    int knockouts = 0;
    std::optional<std::string> uid;  // none for a bot's seat
};

struct MatchRecord {
    std::string matchId;
    std::string arenaId;
    int seats = 0;
    int64_t startsAtMs = 0;
    std::optional<int64_t> finishedAtMs;
    std::vector<SeatResult> result;  // by place; empty until reported
};

enum class CancelOutcome { Cancelled, AlreadyStarted, NotSearching };
enum class ReportOutcome { Stored, UnknownMatch, AlreadyReported, WrongSeatCount };

// The matchmaking tables: arenas and their heartbeats, matches, seats and results. Every operation is
// one transaction, serialised across processes, so a seat is never handed out twice.
class MatchBook {
public:
    MatchBook(std::unique_ptr<MatchSql> sql, MatchRules rules) : sql_(std::move(sql)), rules_(rules) {}

    const MatchRules& Rules() const { return rules_; }

    // Registers the arena or refreshes it; the matches it should host.
    std::vector<MatchRoster> Heartbeat(const ArenaBeat& beat, int64_t nowMs);
    // The seat the account holds in a match still searching, or a new one: in the oldest match still
    // searching on a live arena, or in a new match on the live arena with the most room. The new seat
    // takes `newTicketId`, a new match `newMatchId`. None when no live arena has room.
    std::optional<SeatGrant> Join(const std::string& uid, const std::string& newMatchId,
                                  const std::string& newTicketId, int64_t nowMs);
    // Gives up the account's seat in the match it searches in.
    CancelOutcome Cancel(const std::string& uid, int64_t nowMs);
    // `result` names each seat once (checked by the caller), and must name all of the match's; the seats'
    // accounts are filled in.
    ReportOutcome Report(const std::string& arenaId, const std::string& matchId,
                         const std::vector<SeatResult>& result, int64_t nowMs);
    std::optional<MatchRecord> Read(const std::string& matchId);

private:
    std::optional<SeatGrant> HeldSeat(const std::string& uid, int64_t nowMs);
    std::optional<SeatGrant> SeatInOpenMatch(const std::string& uid, const std::string& ticketId,
                                             int64_t nowMs);
    std::optional<SeatGrant> SeatInNewMatch(const std::string& uid, const std::string& matchId,
                                            const std::string& ticketId, int64_t nowMs);
    void TakeSeat(SeatGrant& grant, const std::string& uid, int64_t seatsTaken, int64_t seats, int64_t nowMs);

    std::unique_ptr<MatchSql> sql_;
    MatchRules rules_;
};

}  // namespace bumpfall::server
