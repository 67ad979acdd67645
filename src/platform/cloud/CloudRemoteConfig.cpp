/*
 * Fetches configuration values, caches them on disk and answers lookups with a fallback to
 * defaults. Values move in two steps: FetchAsync fills the fetched set from the network or cache,
 * and Activate copies it to the active set that GetValue reads. A fetch therefore changes no
 * lookup until Activate is called. The throttle end is stored with the values, so a server's limit
 * still holds after a restart.
 */
#include "platform/cloud/CloudRemoteConfig.h"

#include <chrono>
#include <fstream>
#include <sstream>

#include "platform/cloud/CloudApp.h"
#include "platform/cloud/PrivateFile.h"
#include "platform/core/Engine.h"

namespace bumpfall {

namespace {

constexpr const char* kCacheFile = "remote_config.json";
constexpr std::int64_t kDefaultThrottleSeconds = 60;

std::int64_t NowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::filesystem::path CachePath() {
    return CloudApp::GetInstance().DataDirectory() / kCacheFile;
}

// A missing or non-integer time becomes 0, which FetchAsync treats as never fetched or not
// throttled.
std::int64_t IntegerOf(const JsonValue& object, std::string_view key) {
    const JsonValue* value = object.Find(key);
    return value != nullptr ? value->AsInteger().value_or(0) : 0;
}

// Integers and doubles count as one kind, so a server value of 2 may replace a default of 1.5,
// while the text "2" may not.
bool SameKind(const JsonValue& a, const JsonValue& b) {
    const auto kind = [](const JsonValue& v) {
        return v.type() == JsonValue::Type::Double ? JsonValue::Type::Integer : v.type();
    };
    return kind(a) == kind(b);
}

}  // namespace

CloudRemoteConfig& CloudRemoteConfig::GetInstance() {
    return Engine::Current().Service<CloudRemoteConfig>();
}

void CloudRemoteConfig::SetDefaults(JsonValue defaultsIn) {
    defaults = std::move(defaultsIn);
}

// `done` is called without a test, so it must hold a function. The cache is loaded first because
// both early exits depend on it, and a fresh cache is served even while throttled. With a fetch
// time of 1000 and an expiration of 3600, the cache serves until 4599 and 4600 goes on to the
// throttle check.
void CloudRemoteConfig::FetchAsync(std::int64_t cacheExpirationSeconds, std::function<void(bool)> done) {
    LoadCache();
    const std::int64_t now = NowSeconds();
    // Answers from the cache or the throttle still complete later, as a network answer would.
    if (hasFetched && info.FetchTime > 0 && now - info.FetchTime < cacheExpirationSeconds) {
        info.LastFetchStatus = FetchStatus::Success;
        CloudApp::GetInstance().Post([done = std::move(done)] { done(true); });
        return;
    }
    if (info.ThrottledEndTime > now) {
        info.LastFetchStatus = FetchStatus::Failure;
        info.LastFetchFailureReason = FetchFailureReason::Throttled;
        CloudApp::GetInstance().Post([done = std::move(done)] { done(false); });
        return;
    }
    info.LastFetchStatus = FetchStatus::Pending;
    HttpRequest request;
    request.url = "/v1/config";
    CloudApp::GetInstance().Send(
        std::move(request), [this, done = std::move(done)](const HttpResponse& response) {
            // Failure is assumed first, so each early return below just adds its reason.
            info.LastFetchStatus = FetchStatus::Failure;
            if (response.status == 429) {
                info.LastFetchFailureReason = FetchFailureReason::Throttled;
                // At time 1000, a retry-after of 120 throttles until 1120; with none given, the
                // default ends it at 1060.
                info.ThrottledEndTime =
                    NowSeconds() +
                    (response.retryAfterSeconds > 0 ? response.retryAfterSeconds : kDefaultThrottleSeconds);
                SaveCache();
                done(false);
                return;
            }
            const auto body = response.status == 200 ? JsonValue::Parse(response.body) : std::nullopt;
            const JsonValue* values = body ? body->Find("values") : nullptr;
            // Earlier fetched values and their time are kept when an answer is unusable.
            if (values == nullptr || !values->IsObject()) {
                info.LastFetchFailureReason = FetchFailureReason::Error;
                done(false);
                return;
            }
            fetched = *values;
            hasFetched = true;
            info.LastFetchStatus = FetchStatus::Success;
            info.FetchTime = NowSeconds();
            SaveCache();
            done(true);
        });
}

bool CloudRemoteConfig::Activate() {
    if (!hasFetched) {
        return false;
    }
    // Compares the serialized text, so activating the same values twice returns false the second
    // time.
    const bool changed = active.Dump() != fetched.Dump();
    // Copied, not moved: SaveCache still writes the fetched set, for example when a later fetch is
    // throttled.
    active = fetched;
    return changed;
}

// A server value of the wrong kind yields to the default, which protects callers that expect a
// type. A key without a default takes any kind, and a key found in neither set gives a
// default-built JsonValue.
RemoteConfigValue CloudRemoteConfig::GetValue(const std::string& key) const {
    const JsonValue* fallback = defaults.Find(key);
    const JsonValue* value = active.Find(key);
    if (value != nullptr && (fallback == nullptr || SameKind(*value, *fallback))) {
        return {*value};
    }
    return {fallback != nullptr ? *fallback : JsonValue()};
}

void CloudRemoteConfig::LoadCache() {
    // Once memory holds values or a throttle time, the file is not read again, so it cannot
    // overwrite newer state. A missing or unreadable file changes nothing.
    if (hasFetched || info.ThrottledEndTime > 0) {
        return;
    }
    std::ifstream file(CachePath());
    std::stringstream text;
    text << file.rdbuf();
    const auto cache = JsonValue::Parse(text.str());
    if (!cache || !cache->IsObject()) {
        return;
    }
    info.ThrottledEndTime = IntegerOf(*cache, "throttledEndTime");
    const JsonValue* values = cache->Find("values");
    if (values != nullptr && values->IsObject()) {
        fetched = *values;
        hasFetched = true;
        info.FetchTime = IntegerOf(*cache, "fetchTime");
    }
}

void CloudRemoteConfig::SaveCache() const {
    JsonValue cache = JsonValue::MakeObject();
    // Values are written only after a fetch; otherwise a file saved for a throttle alone would
    // later load as a fetched, empty configuration.
    if (hasFetched) {
        cache.Set("values", fetched);
        cache.Set("fetchTime", info.FetchTime);
    }
    cache.Set("throttledEndTime", info.ThrottledEndTime);
    WritePrivateFile(CachePath(), cache.Dump());
}

}  // namespace bumpfall
