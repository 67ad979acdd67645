#pragma once

namespace bumpfall {

class LeaderboardPanel;

// The leaderboard screen on its own canvas, hidden: a title ribbon, the scrolling top 100 with a
// loading spinner, the local player's pinned row and a close button. The screen manager is wired by
// the scene.
LeaderboardPanel* BuildLeaderboardPanel();

}  // namespace bumpfall
