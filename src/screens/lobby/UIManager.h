#pragma once

#include "platform/core/Component.h"

namespace bumpfall {

class ChangeNameDialog;
class CoinUI;
class CountryPanel;
class EnemyNameGenerator;
class GameObject;
class InventoryController;
class LeaderboardPanel;
class MoreCoinDialog;
class PlayerName;
class SceneController;
class SettingDialog;
class UIEndGame;
class UIGamePlay;
class UIGuide;
class UILobby;
class UIRevive;

// The main scene's registry of screens; every screen reaches the others through it, and it makes
// the switches that involve more than one panel.
class UIManager : public Component {
public:
    SceneController* sceneController = nullptr;
    UILobby* uiLobby = nullptr;
    UIGamePlay* uiGamePlay = nullptr;
    UIRevive* uiRevive = nullptr;
    UIEndGame* uiEndGame = nullptr;
    UIGuide* uiGuide = nullptr;
    EnemyNameGenerator* enemyNameGenerator = nullptr;
    PlayerName* playerName = nullptr;
    CoinUI* coinUI = nullptr;
    InventoryController* inventoryController = nullptr;
    LeaderboardPanel* leaderboardPanel = nullptr;
    MoreCoinDialog* moreCoinDialog = nullptr;
    CountryPanel* countryPanel = nullptr;
    SettingDialog* settingDialog = nullptr;
    ChangeNameDialog* changeNameDialog = nullptr;
    GameObject* joystickCanvas = nullptr;

    // Seconds between a profile merge and the refresh of the screens.
    static constexpr float kDelayRefreshAfterSync = 0.1f;

    // Lobby and coin counter out, match HUD in.
    void ActiveGamePlayUI();
    void OpenLeaderboard();
    void CloseLeaderboard();
    // Over the lobby, with the showcase camera.
    void OpenInventory();
    // Back to the lobby, whose preview then wears what was put on.
    void CloseInventory();

    void Awake() override;
    void OnDestroy() override;

private:
    void RefreshAfterSync();
    void SetLobbyOverlaid(bool overlaid);

    int syncListener = 0;
};

}  // namespace bumpfall
