/*
 * Turns the analytics enumerations into the text that events carry. Each ToString passes its own
 * name table to the shared NameOf, which uses the enumeration value as the index.
 */
#include "analytics/EventTypes.h"

#include <array>
#include <span>
#include <string_view>

namespace bumpfall::CorvaneEventTracker {

namespace {

template <class E>
std::string NameOf(E value, std::span<const std::string_view> names) {
    const auto index = static_cast<std::int32_t>(value);
    // The negative test comes first because the cast to an unsigned type would turn -1 into a huge
    // index. For 14 ad types the valid indices are 0 to 13, so the value 14 gives "14".
    if (index < 0 || static_cast<std::size_t>(index) >= names.size()) {
        return std::to_string(index);
    }
    return std::string(names[static_cast<std::size_t>(index)]);
}

// The order of names in these tables must follow the numeric values in the header: a new member
// needs its name at the matching position and a larger array size.
constexpr std::array<std::string_view, 3> kGameResults{"Win", "Lose", "Skip"};
constexpr std::array<std::string_view, 14> kAdsTypes{"Unknown",  "Revive",    "Diamond",
                                                     "Gold",     "Skip",      "Energy",
                                                     "Cash",     "Spinner",   "MoreTurnRewardItem",
                                                     "X2Reward", "NewGame",   "Home",
                                                     "BuyItem",  "ChangeName"};
constexpr std::array<std::string_view, 10> kAdsSources{
    "Lobby",          "InGame",      "EndGame", "Shop",       "Chest",
    "OfflineEarning", "JourneyCity", "Spinner", "QuickStore", "Inventory"};

}  // namespace

std::string ToString(GameResult value) {
    return NameOf(value, kGameResults);
}

std::string ToString(AdsType value) {
    return NameOf(value, kAdsTypes);
}

std::string ToString(AdsSource value) {
    return NameOf(value, kAdsSources);
}

}  // namespace bumpfall::CorvaneEventTracker
