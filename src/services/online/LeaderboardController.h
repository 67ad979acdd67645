#pragma once

#include <optional>
#include <string>
#include <vector>

#include "online/UserScore.h"
#include "platform/cloud/CloudDatabase.h"
#include "platform/core/Component.h"
#include "platform/core/EngineLocal.h"
#include "platform/ui/UiEvent.h"

namespace bumpfall {

// The leaderboard service: rewrites the player's row after profile changes and fetches the top
// rows. Persistent: the first instance lives for the whole run; a later one destroys itself.
// Until the cloud services are ready, writes and refreshes are skipped.
class LeaderboardController : public Component {
public:
    static constexpr int maxAmountUserScoreRetrieve = 100;
    static constexpr const char* RootUserScoreDataPathkey = "leaderboards";
    static constexpr const char* LAST_TIME_FETCH_LEADERBOARD_KEY = "LAST_TIME_FETCH_LEADERBOARD";

    // The live instance, or null.
    static EngineLocal<LeaderboardController*> Instance;

    // The last fetched board, best first.
    std::vector<UserScore> listTopUserScoreByTrophy;
    bool isFirebaseInitialized = false;
    bool isFirstTimeFetchLeaderboard = true;
    bool isFetchSuccess = false;
    // Raised in the frame after a fetch has published a new board.
    UiEvent<const std::vector<UserScore>&> eventListTopUserByTrophyUpdated;
    // Raised in the frame after a fetch that brought no board: true when it failed, false when the
    // database has no rows. The last board stays.
    UiEvent<bool> eventListTopUserByTrophyNotUpdated;

    // Fetches the board, at most once per 5 seconds (always on the first call of the run).
    void RefreshUserScore();
    void GetTopUserScoreByTrophyAsync();
    static std::string PrintListUserScore(const std::string& funcName, const std::vector<UserScore>& list);

    // Writes the whole row of the signed-in player; skipped while the services are not ready.
    void UpdateUserScore(const UserScore& userScore);
    // 1-based position of the signed-in player in the board, or -1.
    int GetLocalUserRank() const;
    // True when a user id is known and not empty.
    static bool GetUserId(std::optional<std::string>& userID);

    static void PrintLog(const std::string& text);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    DatabaseReference databaseReference;
    bool sendListTopUserByTrophyUpdated = false;
    std::optional<bool> sendListTopUserByTrophyNotUpdated;  // whether the fetch failed
};

}  // namespace bumpfall
