#pragma once

#include "online/GameConfig.h"
#include "platform/core/Component.h"
#include "platform/core/EngineLocal.h"
#include "platform/core/Routine.h"

namespace bumpfall {

class CameraController;
class FPS;
class GameManager;
class GroundController;
class Infomation;
class ListName;
class PlayerMovement;
class Rigidbody;
class UIManager;

// The main scene's match director: the lobby's attract mode, the set-up of a match, the win check
// and the lost match.
class SceneController : public Component {
public:
    static constexpr int min_enemy = 12;
    static constexpr int max_enemy = 34;
    static constexpr const char* kGuideKey = "guide";

    // Survives scene reloads: the reloaded scene starts a 4-enemy match at once.
    static EngineLocal<bool> isPlayWith4Player;

    bool isPlay = false;
    bool isGameOver = false;
    bool isDemo = false;
    bool isWin = false;
    bool isGuide = false;

    GameManager* gameManager = nullptr;
    UIManager* uiManager = nullptr;
    ListName* listName = nullptr;
    CameraController* cameraController = nullptr;
    Infomation* playerInfor = nullptr;
    PlayerMovement* playerMovement = nullptr;
    FPS* fps = nullptr;
    GroundController* groundController = nullptr;
    Rigidbody* playerRigid = nullptr;
    GameObject* mainCameraObject = nullptr;  // its first child is hidden when a match is set up
    Transform* guideStartPoint = nullptr;    // where the fighter waits on the tutorial's platform

    int indexMap = 0;
    int amountOfEnemy = 0;
    bool allowGuide = true;
    int enemyItemRate = 0;
    bool enableNewMap = false;
    GameConfig gameConfig;

    void Awake() override;
    void Start() override;
    void Update() override;

    void PlayGame(int numEnemyPlay);
    void GameOver();
    void ReloadScene();
    // A fall from the tutorial's platform is no defeat: a moment later the fighter stands at the
    // tutorial's start again. Repeated calls during one fall are ignored.
    void ReturnToGuideStart();
    bool IsReturningToGuideStart() const { return isReturningToGuideStart; }

    static constexpr float kGuideReturnDelay =
        1.2f;  // seconds from the fall check to the return: the fall is seen

private:
    bool isReturningToGuideStart = false;

    Routine DemoRoutine(float period);
    void SetUpTutorial();
    void SetUpArena();
    void SetUpPlayer();
    void WinCheck();
};

}  // namespace bumpfall
