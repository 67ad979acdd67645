#pragma once

#include <array>
#include <cstdint>

namespace bumpfall {

// One trophy bracket: both ends inclusive, and the trophy change for finishing places 1 to 13.
struct TrophyData {
    std::int32_t beginTrophyRange = 0;
    std::int32_t endTrophyRange = 0;
    std::array<std::int32_t, 13> listTrophyReward{};
};

// The coin and trophy rewards of a match.
class GameData {
public:
    GameData() = delete;

    // Coins by finishing place (1 is the winner; index 0 unused).
    static const std::array<std::int32_t, 14> Rank2Coin;
    // Coins by the number of opponents knocked out (0 to 12).
    static const std::array<std::int32_t, 13> Kill2Coin;
    // Brackets in table order; the first whose range holds the count applies.
    static const std::array<TrophyData, 15> TrophyDatas;

    // The trophy change for `place` (1-based) with `trophy` trophies before the match; 0 when no
    // bracket holds the count or the place is outside 1..13.
    static std::int32_t TrophyChange(std::int32_t trophy, int place);

    // The large match runs past the tables: every place beyond the last entry earns what the last
    // place does (coins and trophies), and every knock-out beyond the table keeps paying 50 coins.
    static constexpr int kLastTablePlace = 13;
    static constexpr std::int32_t kCoinPerKill = 50;
    // Coins for finishing `place` (1-based); 0 for no place.
    static std::int32_t PlaceCoin(int place);
    // Coins for `kill` knock-outs; 0 for none.
    static std::int32_t KillCoin(int kill);
};

}  // namespace bumpfall
