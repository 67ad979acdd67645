#pragma once

namespace bumpfall {

class ChangeNameDialog;
class CountryPanel;
class MoreCoinDialog;
class SettingDialog;

struct LobbyDialogs {
    SettingDialog* settingDialog = nullptr;
    ChangeNameDialog* changeNameDialog = nullptr;
    MoreCoinDialog* moreCoinDialog = nullptr;
    CountryPanel* countryPanel = nullptr;
};

// The settings, rename and free-coins dialogs and the country picker on their own canvas above the lobby,
// hidden.
LobbyDialogs BuildLobbyDialogs();

}  // namespace bumpfall
