/*
 * Switches between the lobby, the match HUD and the screens laid over the lobby, and refreshes
 * them after a profile sync. Awake subscribes to the sync event, which queues RefreshAfterSync
 * after a short delay; OnDestroy ends the subscription. The open and close methods work in pairs
 * around SetLobbyOverlaid, so whatever one of them hides or switches the other has to restore.
 */
#include "lobby/UIManager.h"

#include "dialogs/SettingDialog.h"
#include "inventory/InventoryController.h"
#include "leaderboard/LeaderboardPanel.h"
#include "lobby/CoinUI.h"
#include "lobby/UILobby.h"
#include "match/CameraController.h"
#include "match/EnemyNameGenerator.h"
#include "match/SceneController.h"
#include "match/UIGamePlay.h"
#include "platform/core/GameObject.h"
#include "progression/SkinManager.h"
#include "progression/UserDataManager.h"
#include "util/ToolUtils.h"

namespace bumpfall {

void UIManager::Awake() {
    if (UserDataManager::Instance != nullptr) {
        // The returned handle is kept because OnDestroy needs it to remove this listener, whose
        // callback captures this object.
        syncListener = UserDataManager::Instance->eventSyncUserData.AddListener(
            [this](UserDataManager*, const UserDataArgs&) {
                ToolUtils::DelayFunction(
                    this, [this] { RefreshAfterSync(); }, kDelayRefreshAfterSync);
            });
    }
}

void UIManager::OnDestroy() {
    // The profile store outlives this scene; a reloaded scene brings its own screen manager.
    if (syncListener != 0 && UserDataManager::Instance != nullptr) {
        UserDataManager::Instance->eventSyncUserData.RemoveListener(syncListener);
    }
    // Zero means no subscription, so a repeated call removes nothing.
    syncListener = 0;
}

void UIManager::RefreshAfterSync() {
    if (uiLobby != nullptr) {
        uiLobby->UpdatePlayerInfor();
    }
    if (settingDialog != nullptr) {
        settingDialog->UpdateCountryUI();
    }
    if (SkinManager::Instance != nullptr) {
        // Comes before the preview below, which is dressed from the skin manager's player skin.
        SkinManager::Instance->UpdatePlayerSkin();
    }
    if (uiLobby != nullptr) {
        uiLobby->UpdatePlayerPreview();
    }
}

void UIManager::ActiveGamePlayUI() {
    if (coinUI != nullptr) {
        coinUI->gameObject().SetActive(false);
    }
    if (uiLobby != nullptr) {
        // Switches off the whole lobby object, unlike an overlay, which hides only its container.
        uiLobby->gameObject().SetActive(false);
    }
    if (uiGamePlay != nullptr) {
        uiGamePlay->SetActive(true);
    }
}

// Enemy names go and come back with the lobby widgets. The coin counter is not touched here.
void UIManager::SetLobbyOverlaid(bool overlaid) {
    if (uiLobby != nullptr && uiLobby->goContainer != nullptr) {
        uiLobby->goContainer->SetActive(!overlaid);
    }
    if (enemyNameGenerator != nullptr) {
        enemyNameGenerator->gameObject().SetActive(!overlaid);
    }
}

void UIManager::OpenLeaderboard() {
    // Checked before the lobby is hidden, or the player would be left with neither screen.
    if (leaderboardPanel == nullptr) {
        return;  // the screen is not in this scene
    }
    SetLobbyOverlaid(true);
    leaderboardPanel->gameObject().SetActive(true);
}

void UIManager::CloseLeaderboard() {
    if (leaderboardPanel == nullptr) {
        return;  // the screen is not in this scene
    }
    SetLobbyOverlaid(false);
    leaderboardPanel->gameObject().SetActive(false);
}

void UIManager::OpenInventory() {
    if (inventoryController == nullptr) {
        return;  // the screen is not in this scene
    }
    SetLobbyOverlaid(true);
    if (sceneController != nullptr && sceneController->cameraController != nullptr) {
        // Camera 1 is the showcase camera; CloseInventory goes back to camera 0.
        sceneController->cameraController->SwitchCamera(1);
    }
    inventoryController->gameObject().SetActive(true);
}

void UIManager::CloseInventory() {
    if (inventoryController == nullptr) {
        return;  // the screen is not in this scene
    }
    SetLobbyOverlaid(false);
    if (sceneController != nullptr && sceneController->cameraController != nullptr) {
        sceneController->cameraController->SwitchCamera(0);
    }
    if (uiLobby != nullptr) {
        // The outfit may have changed in the inventory, so the preview is dressed again before
        // that screen closes.
        uiLobby->UpdatePlayerPreview();
    }
    inventoryController->gameObject().SetActive(false);
}

}  // namespace bumpfall
