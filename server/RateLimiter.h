#pragma once

#include <array>
#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace bumpfall::server {

// Token buckets by key (an address or an account), kept in this process only.
class RateLimiter {
public:
    // `perMinute` tokens flow in per minute up to `burst`; a perMinute of 0 lets everything through.
    RateLimiter(double perMinute, double burst);

    // Takes `cost` tokens (at most a burst); when there are too few, false and the whole seconds until
    // there are enough.
    bool Allow(const std::string& key, int& retryAfterSeconds, double cost = 1);

private:
    struct Bucket {
        double tokens;
        std::chrono::steady_clock::time_point updated;
    };
    struct Shard {
        std::mutex mutex;
        std::unordered_map<std::string, Bucket> buckets;
    };
    static constexpr size_t kShards = 16;
    static constexpr size_t kPruneAbove = 100000;  // buckets per shard before full ones are dropped

    double perSecond_;
    double burst_;
    std::array<Shard, kShards> shards_;
};

}  // namespace bumpfall::server
