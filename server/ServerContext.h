#pragma once

#include "AccessLog.h"
#include "DevIssuer.h"
#include "IdTokenVerifier.h"
#include "RateLimiter.h"
#include "Settings.h"
#include "Store.h"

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
          accountLimiter(s.accountPerMinute, s.accountBurst) {}

    Settings settings;
    Store& store;
    AccessLog& log;
    std::unique_ptr<IdTokenVerifier> verifier;
    std::unique_ptr<DevIssuer> devIssuer;  // only with --dev-issuer
    RateLimiter addressLimiter;
    RateLimiter accountLimiter;
    std::function<int64_t()> clock = [] { return static_cast<int64_t>(std::time(nullptr)); };  // Unix seconds
};

}  // namespace bumpfall::server
