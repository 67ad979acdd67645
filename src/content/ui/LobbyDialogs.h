#pragma once

namespace bumpfall {

class ChangeNameDialog;
class MoreCoinDialog;
class SettingDialog;

struct LobbyDialogs {
    SettingDialog* settingDialog = nullptr;
    ChangeNameDialog* changeNameDialog = nullptr;
    MoreCoinDialog* moreCoinDialog = nullptr;
};

// The settings, rename and free-coins dialogs on their own canvas above the lobby, hidden.
LobbyDialogs BuildLobbyDialogs();

}  // namespace bumpfall
