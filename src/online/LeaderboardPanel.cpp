/*
 * Ties the leaderboard screen's active state to its scroll controller: enabling the panel starts
 * the list's listening and loading, disabling it stops the listening, and the close button only
 * asks the UI manager to close the screen.
 */
#include "online/LeaderboardPanel.h"

#include "analytics/GameEventTracker.h"
#include "app/ui/AnimatedButton.h"
#include "app/ui/UIManager.h"
#include "online/LeaderboardScrollController.h"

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
