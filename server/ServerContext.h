#pragma once

#include "AccessLog.h"
#include "DevIssuer.h"
#include "IdTokenVerifier.h"
#include "RateLimiter.h"
#include "Settings.h"
#include "Store.h"

#include <algorithm>
#include <ctime>
#include <functional>
#include <memory>

namespace bumpfall::server {

// What the route handlers share. Built once at start; the handlers run on many threads.
struct ServerContext {
    ServerContext(const Settings& s, Store& st, AccessLog& l)
        : settings(s),
          store(st),
          log(l),
          addressLimiter(s.addressPerMinute, s.addressBurst),
          accountLimiter(s.accountPerMinute, s.accountBurst),
          signUpLimiter(s.signUpsPerHour / 60, s.signUpBurst),
          // A full batch always fits a full bucket.
          analyticsLimiter(s.analyticsEventsPerMinute,
                           std::max(s.analyticsEventsPerMinute, static_cast<double>(s.maxEventsPerBatch))) {}

    Settings settings;
    Store& store;
    AccessLog& log;
    std::unique_ptr<IdTokenVerifier> verifier;
    std::unique_ptr<DevIssuer> devIssuer;  // only with --dev-issuer
    RateLimiter addressLimiter;
    RateLimiter accountLimiter;
    RateLimiter signUpLimiter;     // new anonymous accounts, by address
    RateLimiter analyticsLimiter;  // analytics events, by account
    std::function<int64_t()> clock = [] { return static_cast<int64_t>(std::time(nullptr)); };  // Unix seconds
};

}  // namespace bumpfall::server
