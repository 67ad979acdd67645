#pragma once

#include <cstdint>

namespace bumpfall::CorvaneEventTracker {

// Where in the game a rewarded ad is asked for; sent by member name.
enum class AdsSource : std::int32_t {
    Lobby = 0,
    InGame = 1,
    EndGame = 2,
    Shop = 3,
    Chest = 4,
    OfflineEarning = 5,
    JourneyCity = 6,
    Spinner = 7,
    QuickStore = 8,
    Inventory = 9,
};

}  // namespace bumpfall::CorvaneEventTracker
