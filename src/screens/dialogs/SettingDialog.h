#pragma once

#include <memory>

#include "platform/core/Component.h"

namespace bumpfall {

class AnimatedButton;
class Button;
class Image;
class RectTransform;
class Text;
class Texture;
class UIManager;

// Music and sound switches, the player's country with the way to the country picker, and the
// Google account row.
class SettingDialog : public Component {
public:
    // Longest Google account name shown whole, in characters; longer ones end in "...".
    static constexpr int kMaxUserNameLength = 14;

    UIManager* uiManager = nullptr;
    Button* btnMusic = nullptr;
    std::shared_ptr<Texture> spMusicEn;
    std::shared_ptr<Texture> spMusicDis;
    Button* btnSfx = nullptr;
    std::shared_ptr<Texture> spSfxEn;
    std::shared_ptr<Texture> spSfxDis;
    AnimatedButton* btnCountry = nullptr;
    Image* imgFlag = nullptr;
    AnimatedButton* btnLogin = nullptr;
    Image* imgLogin = nullptr;
    Text* txtLogin = nullptr;  // the login button's caption, following the sign-in state; optional
    static constexpr const char* kSignInCaption = "Sign in with Google";
    static constexpr const char* kSignOutCaption = "Sign out";
    std::shared_ptr<Texture> spLogin;
    std::shared_ptr<Texture> spLogout;
    Text* txtUserName = nullptr;
    RectTransform* rectTxtUserName = nullptr;
    RectTransform* rectIcUser = nullptr;
    bool isSignedInGoogle = false;

    // Shows the flag of the profile's country.
    void UpdateCountryUI();
    // A Google account name as the row shows it.
    static std::string ShortUserName(const std::string& userName);

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void UpdateMusicButton();
    void UpdateSfxButton();
};

}  // namespace bumpfall
