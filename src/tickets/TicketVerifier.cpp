/*
 * Checks a ticket in a fixed order: signature, expiry, then first use.
 */
#include "TicketVerifier.h"

namespace bumpfall {

TicketCheck TicketVerifier::Verify(std::string_view sealed, int64_t now) {
    TicketCheck check;
    auto ticket = UnsealTicket(key_, sealed);
    if (!ticket) {
        return check;
    }
    if (ticket->expiresAt <= now || ticket->expiresAt - now > maxLifetimeSeconds_) {
        check.verdict = TicketVerdict::Expired;
        return check;
    }
    // Admit records the id, so it comes last: a ticket refused above leaves nothing in the cache.
    if (!seen_.Admit(ticket->ticketId, ticket->expiresAt, now)) {
        check.verdict = TicketVerdict::Reused;
        return check;
    }
    check.verdict = TicketVerdict::Admitted;
    check.ticket = std::move(*ticket);
    return check;
}

}  // namespace bumpfall
