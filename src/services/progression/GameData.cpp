/*
 * Holds the reward tables of a match and the lookups into them. Coins are indexed directly by
 * place or knock-outs; trophies need the bracket of the current count first and then the place.
 * Each lookup deals with values outside its table before it indexes.
 */
#include "progression/GameData.h"

#include <algorithm>
#include <cstddef>

namespace bumpfall {

const std::array<std::int32_t, 14> GameData::Rank2Coin = {0,   600, 500, 400, 250, 225, 200,
                                                          175, 150, 125, 100, 75,  50,  25};

const std::array<std::int32_t, 13> GameData::Kill2Coin = {0,   50,  100, 150, 200, 250, 300,
                                                          350, 400, 450, 500, 550, 600};

// The last two brackets both hold 10000. The search takes the earlier row, so a winner with
// exactly 10000 trophies gains 10, not 8.
const std::array<TrophyData, 15> GameData::TrophyDatas = {{
    {0, 99, {20, 17, 15, 14, 12, 9, 6, 4, 4, 3, 1, 0, 0}},
    {100, 199, {20, 17, 15, 14, 12, 8, 5, 4, 4, 1, -1, -3, -4}},
    {200, 399, {20, 17, 15, 14, 12, 8, 4, 2, 0, -2, -3, -4, -4}},
    {400, 599, {20, 17, 14, 12, 10, 7, 4, 2, 0, -3, -5, -6, -6}},
    {600, 799, {20, 17, 14, 12, 10, 6, 2, 0, 0, -5, -7, -8, -8}},
    {800, 999, {20, 17, 14, 12, 10, 6, 1, -3, -4, -6, -8, -10, -10}},
    {1000, 1199, {20, 17, 14, 11, 8, 5, 1, -3, -4, -9, -11, -12, -12}},
    {1200, 1399, {20, 17, 14, 11, 8, 4, -1, -4, -4, -9, -12, -15, -16}},
    {1400, 1599, {20, 17, 14, 11, 8, 4, -2, -7, -8, -10, -13, -17, -18}},
    {1600, 1799, {18, 15, 12, 9, 4, 1, -3, -7, -8, -13, -16, -19, -20}},
    {1800, 1999, {16, 13, 10, 7, 2, -1, -4, -8, -12, -15, -18, -21, -22}},
    {2000, 2199, {12, 11, 8, 5, 2, -3, -7, -11, -12, -17, -20, -23, -24}},
    {2200, 2399, {10, 9, 5, 2, 0, -3, -8, -13, -14, -19, -22, -25, -26}},
    {2400, 10000, {10, 7, 3, -1, -2, -4, -8, -13, -16, -21, -23, -25, -26}},
    {10000, 1000000, {8, 6, 1, -1, -2, -4, -8, -13, -16, -21, -23, -25, -26}},
}};

std::int32_t GameData::TrophyChange(std::int32_t trophy, int place) {
    if (place < 1 || place > 13) {
        return 0;
    }
    for (const TrophyData& row : TrophyDatas) {
        if (trophy >= row.beginTrophyRange && trophy <= row.endTrophyRange) {
            // Places count from 1 and columns from 0. With 650 trophies, place 10 reads column 9
            // of the 600 to 799 row and loses 5.
            return row.listTrophyReward[static_cast<std::size_t>(place - 1)];
        }
    }
    return 0;
}

std::int32_t GameData::PlaceCoin(int place) {
    if (place < 1) {
        return 0;
    }
    // Place 20 is read as place 13 and pays 25.
    return Rank2Coin[static_cast<std::size_t>(std::min(place, kLastTablePlace))];
}

std::int32_t GameData::KillCoin(int kill) {
    const int last = static_cast<int>(Kill2Coin.size()) - 1;
    if (kill <= last) {
        return kill < 1 ? 0 : Kill2Coin[static_cast<std::size_t>(kill)];
    }
    // For 15 knock-outs the table gives 600 for the first 12, and the other 3 add 150, which makes
    // 750.
    return Kill2Coin[static_cast<std::size_t>(last)] + kCoinPerKill * (kill - last);
}

}  // namespace bumpfall
