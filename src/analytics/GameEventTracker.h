#pragma once

namespace bumpfall {

// The game's own analytics events.
class GameEventTracker {
public:
    // "remoteconfig_fetched", after the fetched configuration has been activated and pushed.
    static void LogRemoteConfigFetched();
};

}  // namespace bumpfall
