/*
 * Limits calls per key with token buckets that refill by elapsed time at the next call instead of
 * by a timer, spread over shards by key hash so that keys in different shards do not wait for each
 * other's lock.
 */
#include "RateLimiter.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace bumpfall::server {

RateLimiter::RateLimiter(double perMinute, double burst)
    : perSecond_(perMinute / 60.0), burst_(std::max(1.0, burst)) {}

bool RateLimiter::Allow(const std::string& key, int& retryAfterSeconds, double cost) {
    if (perSecond_ <= 0) {
        return true;
    }
    const auto now = std::chrono::steady_clock::now();
    Shard& shard = shards_[std::hash<std::string>{}(key) % kShards];
    std::lock_guard lock(shard.mutex);
    if (shard.buckets.size() > kPruneAbove) {
        // A bucket that has refilled is the same as no bucket.
        std::erase_if(shard.buckets, [&](const auto& entry) {
            const double elapsed = std::chrono::duration<double>(now - entry.second.updated).count();
            return entry.second.tokens + elapsed * perSecond_ >= burst_;
        });
    }
    auto [it, inserted] = shard.buckets.try_emplace(key, Bucket{burst_, now});
    Bucket& bucket = it->second;
    if (!inserted) {
        const double elapsed = std::chrono::duration<double>(now - bucket.updated).count();
        bucket.tokens = std::min(burst_, bucket.tokens + elapsed * perSecond_);
        bucket.updated = now;
    }
    // Tokens never exceed burst_, so without this cap a larger cost would be refused forever.
    cost = std::min(cost, burst_);
    if (bucket.tokens >= cost) {
        bucket.tokens -= cost;
        return true;
    }
    // At 30 per minute, or 0.5 a second, a cost of 1 with 0.2 tokens left needs 0.8 / 0.5 = 1.6
    // seconds, rounded up to 2.
    retryAfterSeconds = std::max(1, static_cast<int>(std::ceil((cost - bucket.tokens) / perSecond_)));
    return false;
}

}  // namespace bumpfall::server
