/*
 * Keeps the configuration map, filled with defaults at construction and overwritten when a fetch
 * succeeds. Control runs through callbacks: the dependency check leads to registering the
 * defaults, that to the fetch, and its completion to copying the values and pushing them to the ad
 * manager and GameConfig. The keys and types of the defaults decide what is read from the service.
 */
#include "online/RemoteConfig.h"

#include "ads/AdsManager.h"
#include "analytics/GameEventTracker.h"
#include "online/FirebaseManager.h"
#include "online/GameConfig.h"
#include "platform/cloud/CloudRemoteConfig.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace bumpfall {

RemoteConfig& RemoteConfig::GetInstance() {
    return Engine::Current().Service<RemoteConfig>();
}

RemoteConfig::RemoteConfig() {
    Init();
}

void RemoteConfig::Init() {
    isFetched = false;
    // The defaults go in before the check starts, because its callback walks configData to
    // register them with the service.
    InitDefaultValue();
    // Without the cloud services the defaults stay in force for the whole run.
    FirebaseManager::GetInstance().CheckAndFixDependenciesAsync([this] { OnDependenciesReady(); });
}

void RemoteConfig::InitDefaultValue() {
    configData[kEnableReward] = true;
    configData[kAllowGuide] = true;
    // The explicit types here and below select the variant alternative, which later decides how
    // the remote value is read. Under the original C++17 rules a bare string literal would become
    // a bool.
    configData[kNewVersion] = std::string("5.4");
    configData[kUpdateMode] = std::int64_t{0};
    configData[kEnemyItemRate] = std::int64_t{0};
    configData[kEnableNewMap] = false;
}

void RemoteConfig::OnDependenciesReady() {
    Log::Info("Prepare default RemoteConfig configData!");
    JsonValue defaults = JsonValue::MakeObject();
    for (const auto& [key, value] : configData) {
        // std::visit passes each value on under its stored type, so a flag is not registered as
        // text or as a number.
        std::visit([&defaults, &key](const auto& v) { defaults.Set(key, JsonValue(v)); }, value);
    }
    CloudRemoteConfig::GetInstance().SetDefaults(std::move(defaults));
    Log::Info("RemoteConfig configured and ready!");
    FetchDataAsync();
}

void RemoteConfig::FetchDataAsync() {
    Log::Info("Fetching data...");
    CloudRemoteConfig::GetInstance().FetchAsync(kCacheExpirationSeconds,
                                                [this](bool fetched) { FetchComplete(fetched); });
}

void RemoteConfig::FetchComplete(bool fetched) {
    // This records that the fetch has ended, not that it succeeded; it is set on failure too.
    isFetched = true;
    Log::Info(fetched ? "Fetch completed successfully!" : "Fetch encountered an error.");
    CloudRemoteConfig& service = CloudRemoteConfig::GetInstance();
    const ConfigFetchInfo& info = service.Info();
    // The service's own status decides what happens; the fetched argument only selects the log
    // text.
    switch (info.LastFetchStatus) {
        case FetchStatus::Success:
            // Activation must precede the copy, since fetched values are served by GetValue only
            // once activated.
            service.Activate();
            Log::Info("Remote data loaded and ready (last fetch time " + std::to_string(info.FetchTime) +
                      ").");
            UpdateRemoteConfig();
            GameEventTracker::LogRemoteConfigFetched();
            break;
        // Neither this case nor Pending touches configData or notifies anyone, so the defaults
        // stay in force.
        case FetchStatus::Failure:
            if (info.LastFetchFailureReason == FetchFailureReason::Throttled) {
                Log::Info("Fetch throttled until " + std::to_string(info.ThrottledEndTime));
            } else if (info.LastFetchFailureReason == FetchFailureReason::Error) {
                Log::Info("Fetch failed for unknown reason");
            }
            break;
        case FetchStatus::Pending:
            Log::Info("Latest Fetch call still pending.");
            break;
    }
}

void RemoteConfig::UpdateRemoteConfig() {
    const CloudRemoteConfig& service = CloudRemoteConfig::GetInstance();
    for (auto& [key, value] : configData) {
        const RemoteConfigValue remote = service.GetValue(key);
        // The type held now picks the reader, so a refresh never changes a key's type. For
        // example, update_mode holds the integer 0, a remote 2 is read by LongValue, and
        // GameConfig then maps it to ForceUpdate. Keys absent from the defaults are not read at
        // all, so a new one must be added in InitDefaultValue.
        if (std::holds_alternative<std::int64_t>(value)) {
            value = remote.LongValue();
        } else if (std::holds_alternative<bool>(value)) {
            value = remote.BooleanValue();
        } else {
            value = remote.StringValue();
        }
    }
    // The ad manager reads the dictionary itself when it starts later.
    if (AdsManager::Instance != nullptr) {
        AdsManager::Instance->UpdateConfigData(configData);
    }
    GameConfig::GetInstance().UpdateConfigData(configData);
}

}  // namespace bumpfall
