#pragma once

#include "online/UserScore.h"

namespace bumpfall {

// One row of the leaderboard screen.
struct LeaderboardScrollData {
    int rank = 0;  // 1-based; 0 or less when the player has no rank
    UserScore userScore;
};

}  // namespace bumpfall
