/*
 * Builds the matchmaking state from the settings and supplies its clock; an empty ticket key turns
 * matchmaking off, while one too short stops with an exception.
 */
#include "matchmaking/Matchmaking.h"

#include <chrono>
#include <cmath>
#include <stdexcept>

namespace bumpfall::server {

std::unique_ptr<Matchmaking> OpenMatchmaking(const Settings& s) {
    if (s.ticketKey.empty()) {
        return nullptr;
    }
    auto key = TicketKey::FromSecret(s.ticketKey);
    if (!key) {
        throw std::runtime_error("the ticket key is too short");
    }
    // These settings may be fractions of a second: 2.5 becomes 2500. The lifetime below is
    // multiplied directly, without rounding.
    const auto ms = [](double seconds) { return static_cast<int64_t>(std::llround(seconds * 1000)); };
    MatchRules rules{s.matchSeats, ms(s.matchSearchSeconds), ms(s.arenaDeadSeconds),
                     s.matchLifetimeSeconds * 1000};
    return std::make_unique<Matchmaking>(MatchBook(OpenMatchSql(s.DatabaseUrl(), s.sqliteSync), rules),
                                         std::move(*key), s.arenaKey, s.ticketSeconds);
}

int64_t UnixMillis() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace bumpfall::server
