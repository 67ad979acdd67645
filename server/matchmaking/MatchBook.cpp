/*
 * Seats accounts in matches on arenas and stores the outcome, with its state in SQL tables rather
 * than in memory. No status is stored: whether a match is searching, started or lapsed follows
 * from starts_ms, created_ms and finished_ms, compared with the nowMs the caller passes. A
 * heartbeat makes an arena eligible for new matches, Join seats people on it, later heartbeats
 * return the rosters, and Report sets finished_ms to end the cycle. The private helpers open no
 * transaction themselves, so they must run inside the one their caller has opened.
 */
#include "matchmaking/MatchBook.h"

namespace bumpfall::server {
namespace {

// A grant's columns in the order every grant query selects them.
SeatGrant GrantFrom(const SqlRow& row) {
    // Columns are taken by position, and the dereferenced ones must not be NULL; a NULL number
    // makes SqlInt throw instead.
    return {*row[0], static_cast<int>(SqlInt(row[1])), *row[2], *row[3], *row[4], SqlInt(row[5])};
}

// How many unreported matches arena `a` holds, of those made since ?2.
constexpr const char* kHosting =
    "(SELECT COUNT(*) FROM matches m WHERE m.arena_id = a.arena_id AND m.finished_ms IS NULL AND "
    "m.created_ms >= ?2)";

}  // namespace

std::vector<MatchRoster> MatchBook::Heartbeat(const ArenaBeat& beat, int64_t nowMs) {
    std::vector<MatchRoster> rosters;
    sql_->InTransaction([&] {
        sql_->Query(
            "INSERT INTO arenas (arena_id, address, capacity, heartbeat_ms) VALUES (?1, ?2, ?3, ?4) "
            "ON CONFLICT (arena_id) DO UPDATE SET address = excluded.address, capacity = excluded.capacity, "
            "heartbeat_ms = excluded.heartbeat_ms",
            {beat.arenaId, beat.address, static_cast<int64_t>(beat.capacity), nowMs});
        // LEFT JOIN keeps a match without seat rows, and the ordering puts one match's rows next
        // to each other, which the grouping below relies on. Matches still searching are included,
        // so the arena sees people arrive from one beat to the next.
        const auto rows = sql_->Query(
            "SELECT m.match_id, m.seats, m.starts_ms, s.seat, s.uid, s.ticket_id FROM matches m "
            "LEFT JOIN match_seats s ON s.match_id = m.match_id WHERE m.arena_id = ?1 AND m.finished_ms IS "
            "NULL AND m.created_ms >= ?2 ORDER BY m.created_ms, m.match_id, s.seat",
            {beat.arenaId, nowMs - rules_.matchLifetimeMs});
        for (const SqlRow& row : rows) {
            // A change of match id opens a new roster: rows (A, 0), (A, 1), (B, 0) give A two
            // people and B one.
            if (rosters.empty() || rosters.back().matchId != *row[0]) {
                rosters.push_back({*row[0], static_cast<int>(SqlInt(row[1])), SqlInt(row[2]), {}});
            }
            if (row[3]) {
                rosters.back().people.push_back({static_cast<int>(SqlInt(row[3])), *row[4], *row[5]});
            }
        }
    });
    return rosters;
}

std::optional<SeatGrant> MatchBook::Join(const std::string& uid, const std::string& newMatchId,
                                         const std::string& newTicketId, int64_t nowMs) {
    std::optional<SeatGrant> grant;
    sql_->InTransaction([&] {
        // The held seat comes first so that a repeated call returns the same seat and ticket id
        // instead of taking a second seat. Open matches come before new ones so that people gather
        // in one match; ids that go unused are simply dropped.
        grant = HeldSeat(uid, nowMs);
        if (!grant) {
            grant = SeatInOpenMatch(uid, newTicketId, nowMs);
        }
        if (!grant) {
            grant = SeatInNewMatch(uid, newMatchId, newTicketId, nowMs);
        }
    });
    return grant;
}

std::optional<SeatGrant> MatchBook::HeldSeat(const std::string& uid, int64_t nowMs) {
    // A seat counts only while its match has yet to start and its arena is alive. If the arena
    // goes silent, the account gets no grant here and Join seats it elsewhere.
    const auto rows = sql_->Query(
        "SELECT s.match_id, s.seat, s.ticket_id, m.arena_id, a.address, m.starts_ms FROM match_seats s "
        "JOIN matches m ON m.match_id = s.match_id JOIN arenas a ON a.arena_id = m.arena_id "
        "WHERE s.uid = ?1 AND m.finished_ms IS NULL AND m.starts_ms > ?2 AND a.heartbeat_ms >= ?3",
        {uid, nowMs, nowMs - rules_.arenaDeadMs});
    return rows.empty() ? std::nullopt : std::optional<SeatGrant>(GrantFrom(rows[0]));
}

std::optional<SeatGrant> MatchBook::SeatInOpenMatch(const std::string& uid, const std::string& ticketId,
                                                    int64_t nowMs) {
    // The seat count is compared with the match's own `seats` column, not with the current rules,
    // so a match keeps the size it was made with.
    const auto open = sql_->Query(
        "SELECT m.match_id, m.seats, m.arena_id, a.address, m.starts_ms FROM matches m JOIN arenas a ON "
        "a.arena_id = m.arena_id WHERE m.finished_ms IS NULL AND m.starts_ms > ?1 AND a.heartbeat_ms >= ?2 "
        "AND (SELECT COUNT(*) FROM match_seats s WHERE s.match_id = m.match_id) < m.seats "
        "ORDER BY m.created_ms, m.match_id LIMIT 1",
        {nowMs, nowMs - rules_.arenaDeadMs});
    if (open.empty()) {
        return std::nullopt;
    }
    const SqlRow& match = open[0];
    const auto taken =
        sql_->Query("SELECT seat FROM match_seats WHERE match_id = ?1 ORDER BY seat", {*match[0]});
    // The lowest seat nobody holds: a cancelled person's seat is taken again.
    int seat = 0;
    // Seats 0, 1 and 3 taken: the first two rows raise `seat` to 2, row 3 differs, and 2 is given
    // out. Without a gap the loop ends at the number of rows, which the query above has kept below
    // the match's size.
    for (const SqlRow& row : taken) {
        if (SqlInt(row[0]) != seat) {
            break;
        }
        ++seat;
    }
    SeatGrant grant{*match[0], seat, ticketId, *match[2], *match[3], SqlInt(match[4])};
    // The count includes the person being seated; it can differ from seat + 1 when a gap was
    // filled.
    TakeSeat(grant, uid, static_cast<int64_t>(taken.size()) + 1, SqlInt(match[1]), nowMs);
    return grant;
}

std::optional<SeatGrant> MatchBook::SeatInNewMatch(const std::string& uid, const std::string& matchId,
                                                   const std::string& ticketId, int64_t nowMs) {
    // Picks the arena hosting the fewest matches, not the one with the most capacity left: one
    // hosting 1 of 3 goes before one hosting 2 of 10. Equal counts fall to the lower arena_id. ?1
    // is the heartbeat limit and ?2 belongs to kHosting, so the parameter order must stay.
    const auto arenas =
        sql_->Query(std::string("SELECT arena_id, address FROM (SELECT a.arena_id, a.address, "
                                "a.capacity, ") +
                        kHosting +
                        " AS hosting FROM arenas a WHERE a.heartbeat_ms >= ?1) h WHERE hosting < "
                        "capacity ORDER BY hosting, arena_id LIMIT 1",
                    {nowMs - rules_.arenaDeadMs, nowMs - rules_.matchLifetimeMs});
    if (arenas.empty()) {
        return std::nullopt;
    }
    // With a searchWaitMs of 5000, a match made at 100000 starts at 105000 unless it fills
    // earlier.
    SeatGrant grant{matchId, 0, ticketId, *arenas[0][0], *arenas[0][1], nowMs + rules_.searchWaitMs};
    // The match row must exist before TakeSeat, which updates it at once if a match has a single
    // seat.
    sql_->Query(
        "INSERT INTO matches (match_id, arena_id, seats, created_ms, starts_ms) VALUES (?1, ?2, ?3, ?4, ?5)",
        {matchId, grant.arenaId, static_cast<int64_t>(rules_.seats), nowMs, grant.startsAtMs});
    TakeSeat(grant, uid, 1, rules_.seats, nowMs);
    return grant;
}

void MatchBook::TakeSeat(SeatGrant& grant, const std::string& uid, int64_t seatsTaken, int64_t seats,
                         int64_t nowMs) {
    sql_->Query(
        "INSERT INTO match_seats (match_id, seat, uid, ticket_id, joined_ms) VALUES (?1, ?2, ?3, ?4, ?5)",
        {grant.matchId, static_cast<int64_t>(grant.seat), uid, grant.ticketId, nowMs});
    // In a match of 13 with 12 people seated, the newcomer makes 13 and the start moves to now.
    // The grant is changed along with the row, so the caller reports the same start.
    if (seatsTaken >= seats) {
        // The last person's seat starts the match at once.
        sql_->Query("UPDATE matches SET starts_ms = ?2 WHERE match_id = ?1", {grant.matchId, nowMs});
        grant.startsAtMs = nowMs;
    }
}

CancelOutcome MatchBook::Cancel(const std::string& uid, int64_t nowMs) {
    CancelOutcome outcome = CancelOutcome::NotSearching;
    sql_->InTransaction([&] {
        // An account can also hold a seat in an older match that has started but not reported, so
        // the newest is the one judged. The arena's heartbeat is not checked: a seat on a silent
        // arena can still be given up.
        const auto rows = sql_->Query(
            "SELECT s.match_id, m.starts_ms FROM match_seats s JOIN matches m ON m.match_id = s.match_id "
            "WHERE s.uid = ?1 AND m.finished_ms IS NULL AND m.created_ms >= ?2 ORDER BY m.created_ms DESC "
            "LIMIT 1",
            {uid, nowMs - rules_.matchLifetimeMs});
        if (rows.empty()) {
            return;
        }
        // A start equal to now counts as started, matching the strict comparison in HeldSeat.
        // Returning from the lambda here commits a transaction that changed nothing.
        if (SqlInt(rows[0][1]) <= nowMs) {
            outcome = CancelOutcome::AlreadyStarted;
            return;
        }
        sql_->Query("DELETE FROM match_seats WHERE match_id = ?1 AND uid = ?2", {*rows[0][0], uid});
        // A match nobody searches in any more is gone: the next person's wait starts anew.
        sql_->Query(
            "DELETE FROM matches WHERE match_id = ?1 AND NOT EXISTS (SELECT 1 FROM match_seats s WHERE "
            "s.match_id = ?1)",
            {*rows[0][0]});
        outcome = CancelOutcome::Cancelled;
    });
    return outcome;
}

ReportOutcome MatchBook::Report(const std::string& arenaId, const std::string& matchId,
                                const std::vector<SeatResult>& result, int64_t nowMs) {
    ReportOutcome outcome = ReportOutcome::UnknownMatch;
    sql_->InTransaction([&] {
        // Matching on arena_id too means an arena reporting another's match gets UnknownMatch. The
        // match's age is not checked, so a report after matchLifetimeMs is still stored.
        const auto rows =
            sql_->Query("SELECT finished_ms, seats FROM matches WHERE match_id = ?1 AND arena_id = ?2",
                        {matchId, arenaId});
        if (rows.empty()) {
            return;
        }
        // A repeated report leaves the first one's results and finishing time as they are.
        if (rows[0][0]) {
            outcome = ReportOutcome::AlreadyReported;
            return;
        }
        if (SqlInt(rows[0][1]) != static_cast<int64_t>(result.size())) {
            outcome = ReportOutcome::WrongSeatCount;
            return;
        }
        for (const SeatResult& seat : result) {
            // The account comes from the seat table, not from the report; a seat without a row
            // there gets a NULL uid, which marks a bot.
            sql_->Query(
                "INSERT INTO match_results (match_id, seat, uid, place, knockouts) VALUES (?1, ?2, (SELECT "
                "uid "
                "FROM match_seats WHERE match_id = ?1 AND seat = ?2), ?3, ?4)",
                {matchId, static_cast<int64_t>(seat.seat), static_cast<int64_t>(seat.place),
                 static_cast<int64_t>(seat.knockouts)});
        }
        // Setting finished_ms also takes the match out of kHosting's count and out of the rosters,
        // which frees room on the arena.
        sql_->Query("UPDATE matches SET finished_ms = ?2 WHERE match_id = ?1", {matchId, nowMs});
        outcome = ReportOutcome::Stored;
    });
    return outcome;
}

std::optional<MatchRecord> MatchBook::Read(const std::string& matchId) {
    std::optional<MatchRecord> record;
    // One transaction covers both queries, so a report cannot land between them and pair an
    // unfinished match with results.
    sql_->InTransaction([&] {
        const auto rows = sql_->Query(
            "SELECT match_id, arena_id, seats, starts_ms, finished_ms FROM matches WHERE match_id = ?1",
            {matchId});
        if (rows.empty()) {
            return;
        }
        const SqlRow& m = rows[0];
        record = MatchRecord{*m[0],
                             *m[1],
                             static_cast<int>(SqlInt(m[2])),
                             SqlInt(m[3]),
                             m[4] ? std::optional<int64_t>(SqlInt(m[4])) : std::nullopt,
                             {}};
        for (const SqlRow& r : sql_->Query("SELECT seat, place, knockouts, uid FROM match_results WHERE "
                                           "match_id = ?1 ORDER BY place, seat",
                                           {matchId})) {
            record->result.push_back({static_cast<int>(SqlInt(r[0])), static_cast<int>(SqlInt(r[1])),
                                      static_cast<int>(SqlInt(r[2])), r[3]});
        }
    });
    return record;
}

}  // namespace bumpfall::server
