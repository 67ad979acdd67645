#pragma once

#include "platform/core/Component.h"

namespace bumpfall {

class GameObject;
class EnemyNameGenerator;
class PlayerName;
class SceneController;
class UIEndGame;
class UIGamePlay;
class UIGuide;
class UIRevive;

// The main scene's registry of screens; every screen reaches the others through it.
class UIManager : public Component {
public:
    SceneController* sceneController = nullptr;
    GameObject* uiLobby = nullptr;
    UIGamePlay* uiGamePlay = nullptr;
    UIRevive* uiRevive = nullptr;
    UIEndGame* uiEndGame = nullptr;
    UIGuide* uiGuide = nullptr;
    EnemyNameGenerator* enemyNameGenerator = nullptr;
    PlayerName* playerName = nullptr;
    GameObject* coinUI = nullptr;
    GameObject* joystickCanvas = nullptr;

    // Lobby and coin counter out, match HUD in.
    void ActiveGamePlayUI();
};

}  // namespace bumpfall
