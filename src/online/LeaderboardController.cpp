/*
 * Keeps one leaderboard object alive across scene loads and finds the local player's place in the
 * trophy list. Awake claims Instance and waits for the cloud gate before setting
 * isFirebaseInitialized. Score updates and rank lookups both identify the player through
 * GetUserId, which asks AuthenticationController.
 */
#include "online/LeaderboardController.h"

#include "online/AuthenticationController.h"
#include "online/FirebaseManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace bumpfall {

LeaderboardController* LeaderboardController::Instance = nullptr;

void LeaderboardController::Awake() {
    // A duplicate leaves before it starts its own wait, and OnDestroy's check keeps its removal
    // from clearing the survivor's Instance.
    if (Instance != nullptr && Instance != this) {
        Destroy(&gameObject());
        return;
    }
    Instance = this;
    DontDestroyOnLoad(&gameObject());
    StartRoutine(FirebaseManager::WaitUntilInitialized([this] {
        PrintLog("FirebaseManager inited -- RealtimeDatabase refresh user score");
        isFirebaseInitialized = true;
    }));
}

void LeaderboardController::OnDestroy() {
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
    // The whole-row write goes through the cloud database client, which the online layer adds.
}

int LeaderboardController::GetLocalUserRank() const {
    std::optional<std::string> userID;
    if (!GetUserId(userID)) {
        return -1;
    }
    for (size_t i = 0; i < listTopUserScoreByTrophy.size(); ++i) {
        if (listTopUserScoreByTrophy[i].UserID == *userID) {
            // Ranks count from 1, so a match at index 0 returns 1. The list's order is taken as
            // the ranking, and -1 means no user id or no matching row.
            return static_cast<int>(i) + 1;
        }
    }
    return -1;
}

bool LeaderboardController::GetUserId(std::optional<std::string>& userID) {
    userID = AuthenticationController::Instance != nullptr ? AuthenticationController::Instance->GetUserId()
                                                           : std::nullopt;
    // An id that is present but empty counts as not signed in; callers may dereference userID only
    // after a true result.
    return userID.has_value() && !userID->empty();
}

void LeaderboardController::PrintLog(const std::string& text) {
    Log::Info("cvnlog LeaderboardController: " + text);
}

}  // namespace bumpfall
