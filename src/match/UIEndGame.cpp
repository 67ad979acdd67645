/*
 * Shows the match result and records that a match was finished. SetActive stores the result, fills
 * the texts, swaps the HUD for this screen and schedules RewardStep, which raises the stored match
 * count. The next button hands over to the scene controller's reload. Widgets and controllers that
 * are not set are skipped.
 */
#include "match/UIEndGame.h"

#include "app/ui/AnimatedButton.h"
#include "app/ui/UIManager.h"
#include "match/CameraController.h"
#include "match/SceneController.h"
#include "match/UIGamePlay.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PlayerPrefsException.h"
#include "platform/ui/Text.h"

namespace bumpfall {

void UIEndGame::Awake() {
    if (btnNextGame != nullptr) {
        btnNextGame->onClick.AddListener([this] {
            if (sceneController != nullptr) {
                sceneController->ReloadScene();
            }
        });
    }
}

void UIEndGame::SetActive(int top, int kill) {
    opened = true;
    lastTop = top;
    lastKill = kill;
    if (txtTop != nullptr) {
        std::string place = "#";
        place += std::to_string(top);
        // Place 1 shows "WINNER!", while place 4 shows "#4".
        txtTop->text = top == 1 ? std::string("WINNER!") : place;
    }
    if (txtKill != nullptr) {
        txtKill->text = std::to_string(kill);
    }
    gameObject().SetActive(true);
    if (uiManager != nullptr && uiManager->uiGamePlay != nullptr) {
        uiManager->uiGamePlay->SetActive(false);
    }
    // A win holds the reward step back for 3 seconds; any other place uses a delay of 0.
    StartRoutine(DelayedCall([this] { RewardStep(); }, top == 1 ? 3.0f : 0.0f));
    if (top != 1 && cameraController != nullptr) {
        cameraController->SwitchCamera(1);
    }
}

void UIEndGame::RewardStep() {
    // The finished match counts for the map rotation.
    const int count = PlayerPrefs::GetInt(kCountGamePlayKey, 0) + 1;
    // A failed write is logged as a warning and goes no further, so the end screen carries on and
    // the stored count is left for the next match to read.
    try {
        PlayerPrefs::SetInt(kCountGamePlayKey, count);
    } catch (const PlayerPrefsException& error) {
        Log::Warning(std::string("UIEndGame: match count not stored: ") + error.what());
    }
    Log::Info("RateMeDialog rank " + std::to_string(lastTop) + " countGamePlay " + std::to_string(count));
}

}  // namespace bumpfall
