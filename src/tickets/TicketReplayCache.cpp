/*
 * Remembers admitted ids in two indexes under one mutex: a set that spots repeats and a map
 * ordered by expiry that finds what to drop.
 */
#include "TicketReplayCache.h"

namespace bumpfall {

bool TicketReplayCache::Admit(const std::string& ticketId, int64_t expiresAt, int64_t now) {
    std::lock_guard lock(mutex_);
    ForgetExpired(now);
    if (!seen_.insert(ticketId).second) {
        return false;
    }
    byExpiry_.emplace(expiresAt, ticketId);
    return true;
}

size_t TicketReplayCache::Size() const {
    std::lock_guard lock(mutex_);
    return seen_.size();
}

// The caller holds the mutex. An expiry equal to now is dropped too.
void TicketReplayCache::ForgetExpired(int64_t now) {
    auto end = byExpiry_.upper_bound(now);
    for (auto it = byExpiry_.begin(); it != end; ++it) {
        seen_.erase(it->second);
    }
    byExpiry_.erase(byExpiry_.begin(), end);
}

}  // namespace bumpfall
