/*
 * Keeps one issuer's RSA keys in memory and fetches the set again when a key id is missing or the
 * set is too old. Find does this under one mutex, through the fetcher given at construction, and
 * ParseKeySet turns the fetched body into the map it searches. A fetch that fails or yields no
 * usable key leaves the old keys in place.
 */
#include "JwksCache.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

namespace bumpfall::server {

JwksCache::JwksCache(std::string url, Fetcher fetcher, int64_t refetchSeconds)
    : url_(std::move(url)), fetcher_(std::move(fetcher)), refetchSeconds_(refetchSeconds) {}

std::shared_ptr<RsaKey> JwksCache::Find(const std::string& kid, int64_t now) {
    std::lock_guard lock(mutex_);
    const bool stale = !keysFetchedAt_ || now - *keysFetchedAt_ >= kMaxKeyAgeSeconds;
    auto found = keys_.find(kid);
    // With refetchSeconds 60 and a fetch at 1000, an unknown id at 1059 gets null without a fetch,
    // and one at 1060 fetches again.
    if ((found == keys_.end() || stale) && (!lastFetchAt_ || now - *lastFetchAt_ >= refetchSeconds_)) {
        // Set before the fetch, so that a failed one also counts against the limit. The mutex
        // stays held, and other callers wait for the result.
        lastFetchAt_ = now;
        if (const auto body = fetcher_(url_)) {
            auto keys = ParseKeySet(*body);
            if (!keys.empty()) {
                keys_ = std::move(keys);
                keysFetchedAt_ = now;
            }
        }
        // The map may have been replaced, which invalidates the earlier iterator.
        found = keys_.find(kid);
    }
    return found == keys_.end() ? nullptr : found->second;
}

std::map<std::string, std::shared_ptr<RsaKey>> JwksCache::ParseKeySet(const std::string& body) {
    std::map<std::string, std::shared_ptr<RsaKey>> keys;
    const auto document = nlohmann::json::parse(body, nullptr, false);
    if (!document.is_object() || !document.contains("keys") || !document["keys"].is_array()) {
        return keys;
    }
    for (const auto& jwk : document["keys"]) {
        const auto text = [&jwk](const char* name) {
            return jwk.is_object() && jwk.contains(name) && jwk[name].is_string()
                       ? jwk[name].get<std::string>()
                       : std::string();
        };
        const std::string alg = text("alg");
        const std::string use = text("use");
        // alg and use are optional in a key, so only a value that contradicts RS256 signing rules
        // it out.
        if (text("kty") != "RSA" || text("kid").empty() || (!alg.empty() && alg != "RS256") ||
            (!use.empty() && use != "sig")) {
            continue;
        }
        if (auto key = RsaKey::FromJwk(text("n"), text("e"))) {
            keys[text("kid")] = std::move(key);
        }
    }
    return keys;
}

std::optional<std::string> JwksCache::HttpGet(const std::string& url) {
    const auto schemeEnd = url.find("://");
    const auto pathStart = schemeEnd == std::string::npos ? std::string::npos : url.find('/', schemeEnd + 3);
    if (pathStart == std::string::npos) {
        return std::nullopt;
    }
    httplib::Client client(url.substr(0, pathStart));
    client.set_connection_timeout(5);
    client.set_read_timeout(5);
    const auto response = client.Get(url.substr(pathStart).c_str());
    if (!response || response->status != 200) {
        return std::nullopt;
    }
    return response->body;
}

}  // namespace bumpfall::server
