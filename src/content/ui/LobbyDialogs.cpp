/*
 * Builds the lobby's dialogs on one shared canvas: settings, renaming, free coins and the country
 * picker. Each Build function makes a card with a title and a close button, adds the dialog
 * component to the dialog's root and fills its fields with the widgets it works on. Apart from the
 * close buttons, no click is wired in these functions; the dialog classes receive the buttons and
 * have to listen themselves. BuildLobbyDialogs runs them all, connects the picker's closing to the
 * settings dialog and returns plain pointers to the four.
 */
#include "ui/LobbyDialogs.h"

#include <string>

#include "countries/CountryPanel.h"
#include "dialogs/ChangeNameDialog.h"
#include "dialogs/MoreCoinDialog.h"
#include "dialogs/SettingDialog.h"
#include "lobby/CoinUI.h"
#include "lobby/UIVersionBuild.h"
#include "naming/PlayerNameRules.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/CountryPicker.h"
#include "ui/LobbyIcons.h"
#include "ui/UiKit.h"
#include "widgets/AnimatedButton.h"
#include "widgets/Popup.h"

namespace bumpfall {
namespace {

constexpr Color kSwitchColor = Color::FromBytes(150, 98, 255);

Text* Title(GameObject* panel, const std::string& text) {
    GameObject* box = UiKit::CreateElement(panel, "Title", {0.5f, 1}, {700, 110}, {0, -90});
    Text* title = UiKit::CreateLabel(box, "Text", text, 76, UiKit::kInk);
    return title;
}

// The round close button at the card's top right corner; the back key presses it too.
void CloseButton(const UiKit::Dialog& dialog) {
    AnimatedButton* close =
        UiKit::CreateButton(dialog.panel, "BtnClose", "\u2715", {1, 1}, {100, 100}, UiKit::kPrimary);
    close->GetComponent<RectTransform>()->anchoredPosition = {-30, -30};
    // Copied out of the dialog struct because that is a local of the calling Build function and is
    // gone by the time someone clicks.
    Popup* popup = dialog.popup;
    close->onClick.AddListener([popup] { popup->_Close(); });
    UiKit::AnswerBackKey(dialog.root, close);
}

// Makes a round switch with its caption below and returns the button on the icon, not on the face,
// because the caller's dialog changes that button's image.
Button* IconSwitch(GameObject* parent, const char* name, const char* caption, Vector2 position) {
    GameObject* row = UiKit::CreateElement(parent, name, {0.5f, 1}, {300, 300}, position);
    // A corner radius of 95, half of 190, turns the square panel into a circle. The position of
    // -95 then lines its top up with the top of the row.
    Image* face = UiKit::CreatePanel(row, "Button", {0.5f, 1}, {190, 190}, kSwitchColor, 95);
    face->GetComponent<RectTransform>()->anchoredPosition = {0, -95};
    // The whole face takes the click; the icon on it shows the state.
    Image* icon =
        UiKit::CreateElement(&face->gameObject(), "Icon", {0.5f, 0.5f}, {190, 190})->AddComponent<Image>();
    icon->preserveAspect = true;
    GameObject* label = UiKit::CreateElement(row, "Caption", {0.5f, 0}, {300, 70}, {0, 40});
    UiKit::CreateLabel(label, "Text", caption, 44, UiKit::kInk);
    // The icon is the button's own image, so the dialog swaps it for the switch's state.
    return icon->gameObject().AddComponent<Button>();
}

SettingDialog* BuildSettings(GameObject* canvas) {
    UiKit::Dialog d = UiKit::CreateDialog(canvas, "SettingDialog", {860, 1180});
    Title(d.panel, "Settings");
    CloseButton(d);
    // The fields are filled only after the component exists, so the SettingDialog constructor
    // cannot count on any of them.
    auto* dialog = d.root->AddComponent<SettingDialog>();
    dialog->spMusicEn = LobbyIcons::Music(true);
    dialog->spMusicDis = LobbyIcons::Music(false);
    dialog->spSfxEn = LobbyIcons::Sound(true);
    dialog->spSfxDis = LobbyIcons::Sound(false);
    // The argument is not an on or off look as in the pairs above: false gives the picture for
    // signing in, true the one for signing out.
    dialog->spLogin = LobbyIcons::Login(false);
    dialog->spLogout = LobbyIcons::Login(true);
    // The switches show their state on the icon of the round face.
    Button* music = IconSwitch(d.panel, "Music", "Music", {-180, -330});
    Button* sfx = IconSwitch(d.panel, "Sfx", "Sound", {180, -330});
    dialog->btnMusic = music;
    dialog->btnSfx = sfx;

    // Country row.
    Image* countryRow =
        UiKit::CreatePanel(d.panel, "Country", {0.5f, 0.5f}, {700, 150}, Color::FromBytes(255, 238, 200), 40);
    countryRow->shadowColor = Color::clear;
    countryRow->GetComponent<RectTransform>()->anchoredPosition = {0, -60};
    GameObject* countryText =
        UiKit::CreateElement(&countryRow->gameObject(), "Label", {0, 0.5f}, {360, 100}, {220, 0});
    UiKit::CreateLabel(countryText, "Text", "Country", 52, UiKit::kInk, TextAnchor::MiddleLeft);
    dialog->imgFlag =
        UiKit::CreateElement(&countryRow->gameObject(), "Flag", {1, 0.5f}, {150, 112}, {-130, 0})
            ->AddComponent<Image>();
    dialog->imgFlag->cornerRadius = 12;
    // The flag lets the pointer through, so that a tap on it counts for the row, which is the
    // button as a whole. Its sprite is not set here; UpdateCountryUI brings it up to date.
    dialog->imgFlag->raycastTarget = false;
    dialog->btnCountry = countryRow->gameObject().AddComponent<AnimatedButton>();

    // Google account: the signed-in name above the button, clear of the toast that confirms the sign-in.
    AnimatedButton* login = UiKit::CreateButton(d.panel, "BtnLogin", SettingDialog::kSignInCaption, {0.5f, 0},
                                                {660, 150}, Color::FromBytes(66, 133, 244));
    login->GetComponent<RectTransform>()->anchoredPosition = {0, 240};
    dialog->imgLogin = UiKit::CreateElement(&login->gameObject(), "Icon", {0, 0.5f}, {90, 90}, {80, 0})
                           ->AddComponent<Image>();
    dialog->imgLogin->raycastTarget = false;
    // The caption sits right of the icon and shrinks to stay clear of it.
    Text* caption = login->GetComponentInChildren<Text>(true);
    // On a button 660 wide the icon covers 35 to 125 and this box 140 to 620, so the text stays 15
    // clear of the icon. With wrapping off, a long caption shrinks from 50 down to 34 at the
    // least.
    caption->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {480, 120}, {50, 0});
    caption->fontSize = 50;
    caption->wrap = false;
    caption->minFontSize = 34;
    dialog->txtLogin = caption;
    dialog->btnLogin = login;
    // Measured from the foot of the card, this row covers 330 to 410, between the sign-in button,
    // which ends at 315, and the country row, which starts at 455.
    GameObject* userRow = UiKit::CreateElement(d.panel, "User", {0.5f, 0}, {700, 80}, {30, 370});
    dialog->txtUserName = UiKit::CreateLabel(userRow, "Name", "", 44, UiKit::kInk);
    dialog->txtUserName->wrap = false;
    // On the name, so that it hides with it while no one is signed in.
    Image* userIcon =
        UiKit::CreateElement(&dialog->txtUserName->gameObject(), "UserIcon", {0.5f, 0.5f}, {60, 60})
            ->AddComponent<Image>();
    userIcon->sprite = LobbyIcons::User();
    userIcon->color = UiKit::kInk;
    dialog->rectIcUser = userIcon->GetComponent<RectTransform>();

    // The version and build number, small at the foot of the card.
    GameObject* version = UiKit::CreateElement(d.panel, "Version", {0.5f, 0}, {700, 60}, {0, 70});
    // The label starts empty, and UIVersionBuild goes on the same object as the text it is there
    // for.
    UiKit::CreateLabel(version, "Text", "", 34, Color(0.24f, 0.2f, 0.38f, 0.55f))
        ->gameObject()
        .AddComponent<UIVersionBuild>();
    return dialog;
}

ChangeNameDialog* BuildRename(GameObject* canvas) {
    UiKit::Dialog d = UiKit::CreateDialog(canvas, "ChangeNameDialog", {860, 760});
    Title(d.panel, "Your name");
    CloseButton(d);
    auto* dialog = d.root->AddComponent<ChangeNameDialog>();
    // The same popup that the close button closes, handed over so that the dialog can reach it
    // too.
    dialog->popup = d.popup;

    Image* fieldFace = UiKit::CreatePanel(d.panel, "InputField", {0.5f, 0.5f}, {700, 140},
                                          Color::FromBytes(255, 238, 200), 36);
    fieldFace->shadowColor = Color::clear;
    fieldFace->GetComponent<RectTransform>()->anchoredPosition = {0, 40};
    // The typed text and the placeholder share this box, which is 60 narrower than the field and
    // so keeps both 30 away from its sides.
    GameObject* textBox = UiKit::CreateElement(&fieldFace->gameObject(), "Text", {0.5f, 0.5f}, {640, 120});
    auto* field = fieldFace->gameObject().AddComponent<InputField>();
    field->textComponent = UiKit::CreateLabel(textBox, "Value", "", 56, UiKit::kInk);
    field->textComponent->wrap = false;
    field->textComponent->minFontSize = 32;  // small enough for the longest name in the widest letters
    UiKit::AddCaret(*field, 70);
    field->placeholder =
        UiKit::CreateLabel(textBox, "Placeholder", "Type a name", 56, Color(0.24f, 0.2f, 0.38f, 0.4f));
    // The limit comes from the shared name rules, as does the character check below, so the field
    // and those rules cannot drift apart.
    field->characterLimit = kMaxPlayerNameLength;
    // Names are data: characters the name rule refuses never get in.
    field->onValidateInput = [](const std::string&, char32_t c) -> char32_t {
        // Returning 0 drops the character. Characters are judged one at a time and the text so far
        // is ignored, so a rule about the whole name cannot be enforced here.
        return IsAllowedInPlayerName(c) ? c : 0;
    };
    dialog->inputFieldName = field;

    GameObject* notice = UiKit::CreateElement(d.panel, "NotifyFee", {0.5f, 0.5f}, {700, 80}, {0, -90});
    UiKit::CreateLabel(notice, "Text", "The first change is free!", 42, UiKit::kPositive);
    // This notice and the video icon on the button are both left active; ChangeNameDialog holds
    // the two objects and has to decide which one shows.
    dialog->goNotifyFeeChangeName = notice;

    AnimatedButton* ok =
        UiKit::CreateButton(d.panel, "BtnChangeName", "OK", {0.5f, 0}, {420, 140}, UiKit::kPositive);
    ok->GetComponent<RectTransform>()->anchoredPosition = {0, 130};
    Image* video =
        UiKit::CreateElement(&ok->gameObject(), "Video", {0, 0.5f}, {80, 80}, {70, 0})->AddComponent<Image>();
    video->sprite = LobbyIcons::Video();
    video->raycastTarget = false;
    dialog->goImageVideo = &video->gameObject();
    dialog->btnChangeName = ok;
    return dialog;
}

MoreCoinDialog* BuildMoreCoin(GameObject* canvas) {
    UiKit::Dialog d = UiKit::CreateDialog(canvas, "MoreCoinDialog", {820, 860});
    Title(d.panel, "Free coins");
    CloseButton(d);
    auto* dialog = d.root->AddComponent<MoreCoinDialog>();
    dialog->popup = d.popup;
    Image* coin =
        UiKit::CreateElement(d.panel, "Coin", {0.5f, 0.5f}, {240, 240}, {0, 70})->AddComponent<Image>();
    coin->sprite = LobbyIcons::Coin();
    coin->raycastTarget = false;
    GameObject* amount = UiKit::CreateElement(d.panel, "Amount", {0.5f, 0.5f}, {600, 100}, {0, -110});
    // Built from the reward constant, so the caption follows it when it changes: a value of 50
    // would read "+50". The insert puts one plus sign in front of the digits.
    std::string amountCaption = std::to_string(CoinUI::rewardCoin);
    amountCaption.insert(0, 1, '+');
    Text* amountText = UiKit::CreateLabel(amount, "Text", amountCaption, 80, Color::FromBytes(255, 190, 30));
    amountText->outlineWidth = 5;
    amountText->outlineColor = UiKit::kInk;
    AnimatedButton* watch =
        UiKit::CreateButton(d.panel, "BtnShowReward", "   Watch ad", {0.5f, 0}, {520, 150}, UiKit::kPositive);
    watch->GetComponent<RectTransform>()->anchoredPosition = {0, 140};
    Image* video = UiKit::CreateElement(&watch->gameObject(), "Video", {0, 0.5f}, {80, 80}, {80, 0})
                       ->AddComponent<Image>();
    video->sprite = LobbyIcons::Video();
    video->raycastTarget = false;
    dialog->btnShowReward = watch;
    return dialog;
}

}  // namespace

LobbyDialogs BuildLobbyDialogs() {
    GameObject* canvas = UiKit::CreateCanvas("DialogCanvas", 30);
    LobbyDialogs out;
    out.settingDialog = BuildSettings(canvas);
    out.changeNameDialog = BuildRename(canvas);
    out.moreCoinDialog = BuildMoreCoin(canvas);
    out.countryPanel = BuildCountryPanel(canvas);
    // The settings dialog shows the newly chosen flag when the picker closes.
    SettingDialog* settings = out.settingDialog;
    out.countryPanel->onClose.AddListener([settings] { settings->UpdateCountryUI(); });
    return out;
}

}  // namespace bumpfall
