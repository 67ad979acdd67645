/*
 * Lets the player switch music and sound, open the country picker and sign in or out of Google.
 * The music and sound handlers flip the setting in AudioController and then redraw from it, so the
 * picture follows the setting and not the press. OnEnable redraws these buttons and the flag each
 * time the dialog shows. The account row is polled in Update instead, which also refreshes
 * isSignedInGoogle for the login button's handler.
 */
#include "dialogs/SettingDialog.h"

#include <string>

#include "audio/AudioController.h"
#include "countries/CountryPanel.h"
#include "lobby/UIManager.h"
#include "online/AuthenticationController.h"
#include "online/CountryFlags.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progression/UserDataManager.h"
#include "widgets/AnimatedButton.h"
#include "widgets/ToastUIScript.h"

namespace bumpfall {
namespace {

constexpr float kLoginToastDelay = 0.5f;  // seconds
constexpr float kUserIconGap = 30;        // canvas units between the name and its icon

// The picture sits on the Image component found through the button; without a button or an Image
// the call does nothing.
void ShowSprite(Button* button, const std::shared_ptr<Texture>& sprite) {
    if (button != nullptr) {
        if (auto* image = button->GetComponent<Image>()) {
            image->sprite = sprite;
        }
    }
}

}  // namespace

void SettingDialog::Awake() {
    if (txtUserName != nullptr) {
        rectTxtUserName = txtUserName->GetComponent<RectTransform>();
    }
    if (btnMusic != nullptr) {
        btnMusic->onClick.AddListener([this] {
            AudioController::SetIsSettingMusicOn(!AudioController::IsSettingMusicOn());
            UpdateMusicButton();
        });
    }
    if (btnSfx != nullptr) {
        btnSfx->onClick.AddListener([this] {
            AudioController::SetIsSettingSfxOn(!AudioController::IsSettingSfxOn());
            UpdateSfxButton();
        });
    }
    if (btnCountry != nullptr) {
        btnCountry->onClick.AddListener([this] {
            if (uiManager != nullptr && uiManager->countryPanel != nullptr) {
                uiManager->countryPanel->gameObject().SetActive(true);
            }
        });
    }
    if (btnLogin != nullptr) {
        btnLogin->onClick.AddListener([this] {
            AuthenticationController* auth = AuthenticationController::Instance;
            if (auth == nullptr) {
                return;
            }
            // Uses the state found by the last Update, the same one the button was drawn from, so
            // a press does what the button offers.
            if (isSignedInGoogle) {
                auth->SignOutFromGoogle();
            } else {
                auth->SignInWithGoogle([] { ToastUIScript::ShowToast("Login Success!", kLoginToastDelay); });
            }
        });
    }
}

void SettingDialog::OnEnable() {
    UpdateMusicButton();
    UpdateSfxButton();
    UpdateCountryUI();
}

void SettingDialog::UpdateMusicButton() {
    ShowSprite(btnMusic, AudioController::IsSettingMusicOn() ? spMusicEn : spMusicDis);
}

void SettingDialog::UpdateSfxButton() {
    ShowSprite(btnSfx, AudioController::IsSettingSfxOn() ? spSfxEn : spSfxDis);
}

void SettingDialog::UpdateCountryUI() {
    if (imgFlag == nullptr || UserDataManager::Instance == nullptr) {
        return;
    }
    CountryFlags::ApplyFlagToImage(imgFlag,
                                   CountryFlags::GetFlag(UserDataManager::Instance->userData.CountryCode));
}

// Counts code points, not bytes, so names in non-Latin scripts are not cut early. With the limit
// of 14, a name of 14 characters comes back whole and one of 15 becomes its first 14 plus the
// dots.
std::string SettingDialog::ShortUserName(const std::string& userName) {
    if (InputField::CodePointCount(userName) <= kMaxUserNameLength) {
        return userName;
    }
    // Cut after whole UTF-8 sequences.
    size_t end = 0;
    for (int kept = 0; end < userName.size() && kept < kMaxUserNameLength; ++kept) {
        ++end;
        // Continuation bytes look like 10xxxxxx, which masked with 0xC0 gives 0x80. For the two
        // bytes C3 A9 the outer step takes C3, this loop takes A9, and together they count as one
        // kept character.
        while (end < userName.size() && (static_cast<unsigned char>(userName[end]) & 0xC0) == 0x80) {
            ++end;
        }
    }
    return userName.substr(0, end) + "...";
}

void SettingDialog::Update() {
    std::string userName;
    // The call also hands back the account name through userName; with no controller the name
    // stays empty and the row counts as signed out.
    isSignedInGoogle = AuthenticationController::Instance != nullptr &&
                       AuthenticationController::Instance->IsSignedInGoogle(userName);
    if (imgLogin != nullptr) {
        imgLogin->sprite = isSignedInGoogle ? spLogout : spLogin;
    }
    if (txtLogin != nullptr) {
        txtLogin->text = isSignedInGoogle ? kSignOutCaption : kSignInCaption;
    }
    if (txtUserName == nullptr) {
        return;
    }
    txtUserName->gameObject().SetActive(isSignedInGoogle);
    if (!isSignedInGoogle) {
        return;
    }
    txtUserName->text = ShortUserName(userName);
    if (rectIcUser != nullptr) {
        // Measured after the new text is set, because the width depends on it. A name 200 units
        // wide puts the icon at -0.5 * 200 - 30 = -130.
        rectIcUser->anchoredPosition = Vector2(-0.5f * txtUserName->preferredWidth() - kUserIconGap, 0);
    }
}

}  // namespace bumpfall
