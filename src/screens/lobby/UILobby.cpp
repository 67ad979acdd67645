/*
 * Fills the lobby from the player's profile and connects its buttons. Start draws the name,
 * trophies, coins and preview, then attaches listeners that hand the work to the scene controller,
 * the screen manager or a dialog. UpdatePlayerInfor and UpdatePlayerPreview can be repeated at
 * will, and UIManager calls them again after a profile sync. The arrows go through StepSkin, which
 * changes the worn skin first and redraws the preview from it.
 */
#include "lobby/UILobby.h"

#include "dialogs/ChangeNameDialog.h"
#include "dialogs/RateMeDialog.h"
#include "dialogs/SettingDialog.h"
#include "lobby/CoinUI.h"
#include "lobby/UIManager.h"
#include "match/SceneController.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "progression/InventoryDataManager.h"
#include "progression/SkinManager.h"
#include "progression/UserDataManager.h"
#include "widgets/AnimatedButton.h"

namespace bumpfall {
namespace {

// A scene may lack a button; its action is then simply not attached.
void OnClick(AnimatedButton* button, std::function<void()> action) {
    if (button != nullptr) {
        button->onClick.AddListener(std::move(action));
    }
}

void ShowObject(Component* component) {
    if (component != nullptr) {
        component->gameObject().SetActive(true);
    }
}

}  // namespace

void UILobby::Start() {
    UpdatePlayerInfor();
    UpdatePlayerPreview();
    // Wired by hand because it is a Button, which the AnimatedButton helper does not take.
    if (btnPlay != nullptr) {
        btnPlay->onClick.AddListener([this] {
            // Looked up at the click and not at wiring time, so a controller assigned after Start
            // still works.
            if (sceneController != nullptr) {
                sceneController->PlayGame(SceneController::min_enemy);
            }
        });
    }
    OnClick(btnPlayMaxEnemy, [this] {
        if (sceneController != nullptr) {
            sceneController->PlayGame(SceneController::max_enemy);
        }
    });
    OnClick(btnSetting, [this] { ShowObject(uiManager != nullptr ? uiManager->settingDialog : nullptr); });
    OnClick(btnRate, [] {
        if (RateMeDialog* rate = RateMeDialog::Instance()) {
            rate->RateMeInStore();
        }
    });
    OnClick(btnLeaderboard, [this] {
        if (uiManager != nullptr) {
            uiManager->OpenLeaderboard();
        }
    });
    OnClick(btnTrophy, [this] {
        if (uiManager != nullptr) {
            uiManager->OpenLeaderboard();
        }
    });
    OnClick(btnInventory, [this] {
        if (uiManager != nullptr) {
            uiManager->OpenInventory();
        }
    });
    OnClick(btnChangeName,
            [this] { ShowObject(uiManager != nullptr ? uiManager->changeNameDialog : nullptr); });
    OnClick(btnPrevSkin, [this] { PrevSkin(); });
    OnClick(btnNextSkin, [this] { NextSkin(); });
}

void UILobby::UpdatePlayerInfor() {
    // Without a profile the labels keep their present text.
    if (UserDataManager::Instance == nullptr) {
        return;
    }
    const UserData& profile = UserDataManager::Instance->userData;
    if (uiManager != nullptr && uiManager->changeNameDialog != nullptr &&
        uiManager->changeNameDialog->inputFieldName != nullptr) {
        // Prefills the rename dialog, so that it opens on the current name.
        uiManager->changeNameDialog->inputFieldName->SetTextWithoutNotify(profile.Username);
    }
    if (txtName != nullptr) {
        txtName->text = profile.Username;
    }
    if (txtTrophy != nullptr) {
        txtTrophy->text = std::to_string(profile.Trophy);
    }
    if (uiManager != nullptr && uiManager->coinUI != nullptr) {
        uiManager->coinUI->UpdateCoinUI(true);
    }
}

void UILobby::UpdatePlayerPreview() {
    if (SkinManager::Instance != nullptr && goPlayerPreview != nullptr) {
        SkinManager::Instance->ApplyCharacterSkin(goPlayerPreview->transform(),
                                                  SkinManager::Instance->GetPlayerSkin());
    }
}

void UILobby::PrevSkin() {
    StepSkin(-1);
}

void UILobby::NextSkin() {
    StepSkin(1);
}

void UILobby::StepSkin(int step) {
    if (InventoryDataManager::Instance == nullptr || SkinManager::Instance == nullptr ||
        UserDataManager::Instance == nullptr) {
        return;
    }
    // Read again at every step, so a skin gained since the last one takes part.
    InventoryDataManager::Instance->GetListSkin(listOwned, listClaim, SkinType::Skin);
    const std::string current = UserDataManager::Instance->userData.UserGameData.skinIdUse;
    // Stays the worn skin if that is not among the owned ones, or if nothing is owned.
    std::string chosen = current;
    const int count = static_cast<int>(listOwned.size());
    for (int i = 0; i < count; ++i) {
        if (listOwned[static_cast<size_t>(i)].id == current) {
            // Adding count keeps the index from going negative. With 4 skins, a step of -1 from 0
            // gives (0 - 1 + 4) % 4 = 3, and a step of 1 from 3 gives 8 % 4 = 0. A single skin
            // leads back to itself.
            chosen = listOwned[static_cast<size_t>((i + step + count) % count)].id;
            break;
        }
    }
    SkinManager::Instance->SetUseItem(SkinType::Skin, chosen, true, true);
    // The preview dresses from GetPlayerSkin, so it has to follow SetUseItem.
    UpdatePlayerPreview();
}

}  // namespace bumpfall
