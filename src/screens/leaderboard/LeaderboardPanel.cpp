/*
 * Ties the scroll controller to the panel's visibility: enabling calls Show and logs the event,
 * disabling calls Hide. The close button reads uiManager when clicked, so the manager may be set
 * after Awake.
 */
#include "leaderboard/LeaderboardPanel.h"

#include "analytics/GameEventTracker.h"
#include "leaderboard/LeaderboardScrollController.h"
#include "lobby/UIManager.h"
#include "widgets/AnimatedButton.h"

namespace bumpfall {

void LeaderboardPanel::Awake() {
    if (btnClose != nullptr) {
        btnClose->onClick.AddListener([this] {
            if (uiManager != nullptr) {
                uiManager->CloseLeaderboard();
            }
        });
    }
}

void LeaderboardPanel::OnEnable() {
    if (leaderboardScrollController != nullptr) {
        leaderboardScrollController->Show();
    }
    GameEventTracker::LogLeaderboardShow();
}

void LeaderboardPanel::OnDisable() {
    if (leaderboardScrollController != nullptr) {
        leaderboardScrollController->Hide();
    }
}

}  // namespace bumpfall
