/*
 * Fetches the top leaderboard rows from the cloud database, ranks them, and writes the signed-in
 * player's own row. Awake claims the single instance and waits for Firebase; until then
 * isFirebaseInitialized holds back every database call. RefreshUserScore limits how often a fetch
 * starts. The fetch's completion stores the board and sets pending flags, which Update later turns
 * into events, so listeners run from the frame loop and not inside the database callback.
 */
#include "online/LeaderboardController.h"

#include <algorithm>

#include "online/AuthenticationController.h"
#include "online/FirebaseManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/prefs/PlayerPrefsException.h"
#include "util/PlayerPrefX.h"
#include "util/ToolUtils.h"

namespace bumpfall {

EngineLocal<LeaderboardController*> LeaderboardController::Instance;

namespace {

constexpr std::int64_t kRefreshIntervalSeconds = 5;

}  // namespace

void LeaderboardController::Awake() {
    // A second instance returns before the routine starts, so it neither replaces the live pointer
    // nor waits for Firebase.
    if (Instance != nullptr && Instance != this) {
        Destroy(&gameObject());
        return;
    }
    Instance = this;
    DontDestroyOnLoad(&gameObject());
    StartRoutine(FirebaseManager::WaitUntilInitialized([this] {
        PrintLog("FirebaseManager inited -- RealtimeDatabase refresh user score");
        // The reference is set before the flag, because the flag is what lets the other methods
        // use the reference.
        databaseReference = DatabaseReference().Child(RootUserScoreDataPathkey);
        isFirebaseInitialized = true;
    }));
}

void LeaderboardController::OnDestroy() {
    // The comparison keeps a duplicate that is being destroyed from clearing the pointer to the
    // live instance.
    if (Instance == this) {
        Instance = nullptr;
    }
}

void LeaderboardController::UpdateUserScore(const UserScore& userScore) {
    PrintLog("UpdateUserScore " + userScore.ToString());
    std::optional<std::string> userID;
    if (!isFirebaseInitialized || !GetUserId(userID)) {
        return;
    }
    // The row is stored under the signed-in id, not under userScore.UserID, which is empty for
    // rows built from the profile.
    databaseReference.Child(*userID).SetValue(userScore.ToDictionary(), nullptr);
}

void LeaderboardController::RefreshUserScore() {
    if (!isFirebaseInitialized) {
        return;
    }
    const std::int64_t now = ToolUtils::GetCurrentUnixTimestampSeconds();
    const std::int64_t last = PlayerPrefX::GetLong(LAST_TIME_FETCH_LEADERBOARD_KEY, 0);
    // The comparison is strict: with a last fetch at 100, a call at 105 gives 5 > 5 and is held
    // back, while 106 passes. If the clock has been set back the difference is negative, and only
    // the first call of the run gets through.
    const bool isEnoughTimeFetchLeaderboard = now - last > kRefreshIntervalSeconds;
    if (!isEnoughTimeFetchLeaderboard && !isFirstTimeFetchLeaderboard) {
        return;
    }
    PrintLog(std::string("Refresh User isEnoughTimeFetchLeaderboard ") +
             (isEnoughTimeFetchLeaderboard ? "True" : "False") + " | isFirstTimeFetchLeaderboard " +
             (isFirstTimeFetchLeaderboard ? "True" : "False"));
    GetTopUserScoreByTrophyAsync();
    // The flag and the stored time change when the request is issued, not when it succeeds, so a
    // failed fetch also counts against the interval.
    isFirstTimeFetchLeaderboard = false;
    try {
        // The fetch is already under way here, so a failed store is logged and goes no further.
        PlayerPrefX::SetLong(LAST_TIME_FETCH_LEADERBOARD_KEY, now);
    } catch (const PlayerPrefsException& error) {
        Log::Warning(std::string("LeaderboardController: fetch time not stored: ") + error.what());
    }
}

void LeaderboardController::GetTopUserScoreByTrophyAsync() {
    if (!isFirebaseInitialized) {
        return;
    }
    PrintLog("GetTopUserScoreByTrophyAsync ");
    // The completion runs on the main thread; a controller gone by then is not touched.
    databaseReference.OrderByLast(
        UserScore::TrophyPath, maxAmountUserScoreRetrieve, [](const DatabaseResult& result) {
            LeaderboardController* self = Instance;
            if (self == nullptr) {
                return;
            }
            if (!result.ok) {
                PrintLog("GetTopUserScoreByTrophyAsync task.IsFaulted " + result.error);
                // The optional carries two facts: being engaged means an event is due, and the
                // value gives the reason, true for a failed fetch and false for an empty result.
                self->sendListTopUserByTrophyNotUpdated = true;
                return;
            }
            if (result.children.empty()) {
                PrintLog("GetTopUserScoreByTrophyAsync no found user");
                self->sendListTopUserByTrophyNotUpdated = false;
                return;
            }
            PrintLog("GetTopUserScoreByTrophyAsync fetch complete " + std::to_string(result.children.size()));
            std::vector<UserScore> rows = UserScore::CreateListUserScoreFromRecord(result.children);
            PrintLog("GetTopUserScoreByTrophyAsync fetch complete count " + std::to_string(rows.size()));
            // More trophies come first, and equal trophies go to the earlier timestamp. Rows of 30
            // trophies at time 200, 50 at 300 and 30 at 100 end as 50, then 30 at 100, then 30 at
            // 200. Full ties keep the order in which they arrived.
            std::stable_sort(rows.begin(), rows.end(), [](const UserScore& a, const UserScore& b) {
                return a.Trophy != b.Trophy ? a.Trophy > b.Trophy : a.Timestamp < b.Timestamp;
            });
            // Cutting after the sort means that any surplus rows dropped are the lowest ranked.
            if (rows.size() > static_cast<size_t>(maxAmountUserScoreRetrieve)) {
                rows.resize(maxAmountUserScoreRetrieve);
            }
            PrintListUserScore("GetTopUserScoreByTrophyAsync", rows);
            // The board is replaced before the flag is raised, so the event carries the new rows.
            // The move comes after the printing because it leaves rows without dependable
            // contents.
            self->listTopUserScoreByTrophy = std::move(rows);
            self->sendListTopUserByTrophyUpdated = true;
            self->isFetchSuccess = true;
        });
}

void LeaderboardController::Update() {
    if (isFirebaseInitialized && sendListTopUserByTrophyUpdated) {
        // Clearing the flag before Invoke keeps a request raised by a listener from being wiped
        // afterwards. Two fetches that finish between two frames give one event, with the later
        // board.
        sendListTopUserByTrophyUpdated = false;
        eventListTopUserByTrophyUpdated.Invoke(listTopUserScoreByTrophy);
    }
    if (isFirebaseInitialized && sendListTopUserByTrophyNotUpdated) {
        // The value is copied out first, since reading the optional after reset() would be
        // undefined.
        const bool isFaulted = *sendListTopUserByTrophyNotUpdated;
        sendListTopUserByTrophyNotUpdated.reset();
        eventListTopUserByTrophyNotUpdated.Invoke(isFaulted);
    }
}

std::string LeaderboardController::PrintListUserScore(const std::string& funcName,
                                                      const std::vector<UserScore>& list) {
    std::string text = funcName + " List UserScore: ";
    for (const UserScore& row : list) {
        text += " || " + row.ToString();
    }
    PrintLog(text);
    return text;
}

int LeaderboardController::GetLocalUserRank() const {
    std::optional<std::string> userID;
    if (!GetUserId(userID)) {
        return -1;
    }
    // The rank comes from the last fetched board, so a score written since then does not count
    // yet. A player outside the fetched rows gets -1, as does anyone before the first successful
    // fetch.
    for (size_t i = 0; i < listTopUserScoreByTrophy.size(); ++i) {
        if (listTopUserScoreByTrophy[i].UserID == *userID) {
            return static_cast<int>(i) + 1;
        }
    }
    return -1;
}

bool LeaderboardController::GetUserId(std::optional<std::string>& userID) {
    // The output is overwritten even when the result is false, and may then hold an empty string,
    // so callers must go by the return value.
    userID = AuthenticationController::Instance != nullptr ? AuthenticationController::Instance->GetUserId()
                                                           : std::nullopt;
    return userID.has_value() && !userID->empty();
}

void LeaderboardController::PrintLog(const std::string& text) {
    Log::Info("cvnlog LeaderboardController: " + text);
}

}  // namespace bumpfall
