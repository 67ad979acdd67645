#include "analytics/GameEventTracker.h"

#include "online/FirebaseManager.h"

namespace bumpfall {

void GameEventTracker::LogRemoteConfigFetched() {
    FirebaseManager::LogEvent("remoteconfig_fetched");
}

}  // namespace bumpfall
