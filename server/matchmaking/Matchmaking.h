#pragma once

#include "Settings.h"
#include "TicketSeal.h"
#include "matchmaking/MatchBook.h"

#include <cstdint>
#include <memory>
#include <string>

namespace bumpfall::server {

// What the match and arena routes share: the tables, the ticket key and the arenas' key.
struct Matchmaking {
    Matchmaking(MatchBook b, TicketKey t, std::string a, int64_t ticketLifetime)
        : book(std::move(b)),
          ticketKey(std::move(t)),
          arenaKey(std::move(a)),
          ticketSeconds(ticketLifetime) {}

    MatchBook book;
    TicketKey ticketKey;
    std::string arenaKey;
    int64_t ticketSeconds;
};

// None when the settings hold no keys: online matches are then off.
std::unique_ptr<Matchmaking> OpenMatchmaking(const Settings& settings);

// Unix time in milliseconds: match times are compared across processes.
int64_t UnixMillis();

}  // namespace bumpfall::server
