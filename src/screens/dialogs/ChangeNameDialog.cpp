#include "dialogs/ChangeNameDialog.h"

#include "ads/AdsManager.h"
#include "lobby/UILobby.h"
#include "lobby/UIManager.h"
#include "naming/PlayerNameRules.h"
#include "platform/core/GameObject.h"
#include "platform/ui/InputField.h"
#include "progression/KeyGame.h"
#include "progression/UserDataManager.h"
#include "util/PlayerPrefX.h"
#include "widgets/AnimatedButton.h"
#include "widgets/Popup.h"

namespace bumpfall {

void ChangeNameDialog::Awake() {
    if (btnChangeName != nullptr) {
        btnChangeName->onClick.AddListener([this] { PressChangeName(); });
    }
}

void ChangeNameDialog::OnEnable() {
    isChangedName = PlayerPrefX::GetBool(KeyGame::IS_CHANGED_NAME, false);
    if (goNotifyFeeChangeName != nullptr) {
        goNotifyFeeChangeName->SetActive(!isChangedName);
    }
    if (goImageVideo != nullptr) {
        goImageVideo->SetActive(isChangedName);
    }
    if (uiManager != nullptr && uiManager->uiLobby != nullptr) {
        uiManager->uiLobby->UpdatePlayerInfor();
    }
}

void ChangeNameDialog::PressChangeName() {
    if (inputFieldName == nullptr || UserDataManager::Instance == nullptr) {
        return;
    }
    // The name as typed now; edits made while an ad plays do not count.
    const std::string name = inputFieldName->text();
    // A name of only spaces or marks would show as nobody: the cloud refuses it, so the game does too.
    if (!IsValidPlayerName(name) || name == UserDataManager::Instance->userData.Username) {
        return;
    }
    if (!isChangedName) {
        // Spent at once: a second press while the dialog closes must not rename for free.
        isChangedName = true;
        ChangeName(name);
        PlayerPrefX::SetBool(KeyGame::IS_CHANGED_NAME, true);
        return;
    }
    if (AdsManager::Instance != nullptr) {
        AdsManager::Instance->ShowRewarded([this, name] { ChangeName(name); }, nullptr, nullptr,
                                           CorvaneEventTracker::AdsType::ChangeName,
                                           CorvaneEventTracker::AdsSource::Lobby, true);
    }
}

void ChangeNameDialog::ChangeName(const std::string& name) {
    if (UserDataManager::Instance != nullptr) {
        UserDataManager::Instance->UpdateUserData(name);
    }
    if (uiManager != nullptr && uiManager->uiLobby != nullptr) {
        uiManager->uiLobby->UpdatePlayerInfor();
    }
    if (popup != nullptr) {
        popup->_Close();
    }
}

}  // namespace bumpfall
