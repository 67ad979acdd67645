#pragma once

#include "RsaKey.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace bumpfall::server {

// The signing keys of one issuer, fetched from its JWKS address. A key id not in the set causes at
// most one fetch per `refetchSeconds`, so forged key ids cannot make us hammer the issuer.
class JwksCache {
public:
    // Returns the body of a GET, or none on any failure.
    using Fetcher = std::function<std::optional<std::string>(const std::string& url)>;

    JwksCache(std::string url, Fetcher fetcher, int64_t refetchSeconds);

    std::shared_ptr<RsaKey> Find(const std::string& kid, int64_t now);

    // The RS256 keys of a JWKS document by key id; keys of other kinds are left out.
    static std::map<std::string, std::shared_ptr<RsaKey>> ParseKeySet(const std::string& body);

    // GET over http or https with short timeouts.
    static std::optional<std::string> HttpGet(const std::string& url);

private:
    // Keys older than this are fetched again before use, so that withdrawn keys stop working.
    static constexpr int64_t kMaxKeyAgeSeconds = 3600;

    std::string url_;
    Fetcher fetcher_;
    int64_t refetchSeconds_;

    std::mutex mutex_;
    std::map<std::string, std::shared_ptr<RsaKey>> keys_;
    std::optional<int64_t> lastFetchAt_;
    std::optional<int64_t> keysFetchedAt_;
};

}  // namespace bumpfall::server
