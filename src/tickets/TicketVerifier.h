#pragma once

#include "MatchTicket.h"
#include "TicketReplayCache.h"
#include "TicketSeal.h"

#include <string_view>

namespace bumpfall {

enum class TicketVerdict {
    Admitted,
    Malformed,  // not a sealed ticket, or its signature does not hold
    Expired,    // past its expiry, or valid for longer than any ticket is issued for
    Reused,     // admitted before
};

struct TicketCheck {
    TicketVerdict verdict = TicketVerdict::Malformed;
    MatchTicket ticket;  // only for Admitted
};

// Admits each ticket once: a sound signature, not expired, never seen before.
class TicketVerifier {
public:
    // `maxLifetimeSeconds`: the longest a ticket is issued for; one that claims more is refused, which
    // bounds how long the replay cache keeps an id.
    TicketVerifier(TicketKey key, int64_t maxLifetimeSeconds)
        : key_(std::move(key)), maxLifetimeSeconds_(maxLifetimeSeconds) {}

    // `now`: Unix seconds.
    TicketCheck Verify(std::string_view sealed, int64_t now);

    size_t RememberedTickets() const { return seen_.Size(); }

private:
    TicketKey key_;
    int64_t maxLifetimeSeconds_;
    TicketReplayCache seen_;
};

}  // namespace bumpfall
