#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>

namespace bumpfall {

// The ids of the tickets already admitted, each kept until its ticket expires: past that the
// expiry check refuses the ticket anyway, so the cache holds no more than the live tickets.
// Safe to call from many threads.
class TicketReplayCache {
public:
    // True the first time `ticketId` is seen while unexpired; false for a replay.
    bool Admit(const std::string& ticketId, int64_t expiresAt, int64_t now);
    size_t Size() const;

private:
    void ForgetExpired(int64_t now);

    mutable std::mutex mutex_;
    std::set<std::string> seen_;
    std::multimap<int64_t, std::string> byExpiry_;
};

}  // namespace bumpfall
