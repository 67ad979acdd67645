#pragma once

#include <cstdint>
#include <string>

namespace bumpfall::CorvaneEventTracker {

enum class GameResult : std::int32_t { Win = 0, Lose = 1, Skip = 2 };

// What a rewarded ad is watched for.
enum class AdsType : std::int32_t {
    Unknown = 0,
    Revive = 1,
    Diamond = 2,
    Gold = 3,
    Skip = 4,
    Energy = 5,
    Cash = 6,
    Spinner = 7,
    MoreTurnRewardItem = 8,
    X2Reward = 9,
    NewGame = 10,
    Home = 11,
    BuyItem = 12,
    ChangeName = 13,
};

// Where in the game a rewarded ad is requested.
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

// Member names, as events carry them; a value outside the enumeration gives its number.
std::string ToString(GameResult value);
std::string ToString(AdsType value);
std::string ToString(AdsSource value);

}  // namespace bumpfall::CorvaneEventTracker

namespace bumpfall {
using CorvaneEventTracker::AdsSource;
using CorvaneEventTracker::AdsType;
using CorvaneEventTracker::GameResult;
}  // namespace bumpfall
