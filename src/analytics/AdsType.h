#pragma once

#include <cstdint>

namespace bumpfall::CorvaneEventTracker {

// What a rewarded ad is watched for; sent by member name.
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

}  // namespace bumpfall::CorvaneEventTracker
