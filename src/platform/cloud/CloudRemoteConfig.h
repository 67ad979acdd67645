#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/json/JsonValue.h"

namespace bumpfall {

class EngineServices;

enum class FetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Unknown, Error, Throttled };

struct ConfigFetchInfo {
    FetchStatus LastFetchStatus = FetchStatus::Pending;
    FetchFailureReason LastFetchFailureReason = FetchFailureReason::Unknown;
    std::int64_t ThrottledEndTime = 0;  // Unix seconds; fetching is refused until then
    std::int64_t FetchTime = 0;         // Unix seconds of the last successful fetch
};

// One key's value: the activated server value when the server defines it with the default's
// type, else the registered default.
struct RemoteConfigValue {
    JsonValue value;
    std::int64_t LongValue() const { return value.AsInteger().value_or(0); }
    bool BooleanValue() const { return value.type() == JsonValue::Type::Bool && value.AsBool(); }
    std::string StringValue() const { return value.IsString() ? value.AsString() : value.Dump(); }
};

// The remote configuration of the game services. Fetched values are kept in
// "remote_config.json" of the cloud data directory and served from there while younger than the
// cache expiration; a server that says "too many requests" throttles fetching for the time it
// names. Completions run on the main thread.
class CloudRemoteConfig {
public:
    static CloudRemoteConfig& GetInstance();

    void SetDefaults(JsonValue defaults);
    // `done(true)` when values were fetched or served from the cache; the details in Info().
    void FetchAsync(std::int64_t cacheExpirationSeconds, std::function<void(bool)> done);
    const ConfigFetchInfo& Info() const { return info; }
    // Makes the fetched values current; false when there was nothing new to activate.
    bool Activate();
    RemoteConfigValue GetValue(const std::string& key) const;

private:
    friend class EngineServices;  // makes the one of each engine
    CloudRemoteConfig() = default;

    void LoadCache();
    void SaveCache() const;

    JsonValue defaults = JsonValue::MakeObject();
    JsonValue fetched = JsonValue::MakeObject();
    JsonValue active = JsonValue::MakeObject();
    bool hasFetched = false;
    ConfigFetchInfo info;
};

}  // namespace bumpfall
