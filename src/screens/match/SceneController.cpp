/*
 * Runs the main scene from the lobby's demo to the end of a match, with isDemo, isPlay, isWin,
 * isGameOver and isGuide as the shared state. Awake reads the configuration and decides on the
 * tutorial; Start either begins a match at once or starts the demo loop. PlayGame builds the
 * tutorial or the arena first and the player last. From then on Update looks for a win in each
 * frame, while a defeat arrives through GameOver.
 */
#include "match/SceneController.h"

#include "analytics/GameEventTracker.h"
#include "audio/AudioController.h"
#include "lobby/UIManager.h"
#include "match/CameraController.h"
#include "match/EnemyMovement.h"
#include "match/EnemyPool.h"
#include "match/FPS.h"
#include "match/GameManager.h"
#include "match/GroundController.h"
#include "match/Infomation.h"
#include "match/PlayerMovement.h"
#include "match/PlayerName.h"
#include "match/TargetPoint.h"
#include "match/UIEndGame.h"
#include "match/UIGamePlay.h"
#include "match/UIGuide.h"
#include "match/UIRevive.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PlayerPrefsException.h"
#include "platform/system/Vibration.h"
#include "progression/SkinManager.h"

namespace bumpfall {

EngineLocal<bool> SceneController::isPlayWith4Player{false};

namespace {

constexpr int kMainSceneIndex = 1;
constexpr int kPlayerWinMarker = 4;  // child of the player's fighter

}  // namespace

void SceneController::Awake() {
    isPlay = isGameOver = isDemo = isWin = false;
    gameConfig.UpdateConfigData();
    allowGuide = gameConfig.AllowGuide;
    enemyItemRate = gameConfig.EnemyItemRate;
    if (SkinManager::Instance != nullptr) {
        SkinManager::Instance->enemyItemRate = enemyItemRate;
    }
    enableNewMap = gameConfig.EnableNewMap;
    // With the tutorial switched off, the key is written as if it had been played, so the lookup
    // below finds it. This has to come before isGuide is set. A failed write is logged and
    // start-up goes on.
    if (!allowGuide) {
        try {
            PlayerPrefs::SetString(kGuideKey, "guided");
        } catch (const PlayerPrefsException& error) {
            Log::Warning(std::string("SceneController: tutorial switch not stored: ") + error.what());
        }
    }
    isGuide = !PlayerPrefs::HasKey(kGuideKey);
    if (playerInfor != nullptr) {
        playerRigid = playerInfor->gameObject().GetComponent<Rigidbody>();
    }
    GameEventTracker::LogFirstOpenTime();
    if (gameManager != nullptr && gameManager->targetPoint != nullptr) {
        gameManager->targetPoint->InitTargetTranform();
    }
}

void SceneController::Start() {
    if (isPlayWith4Player) {
        // The argument has no effect on an arena match here, since PlayGame uses 4 enemies while
        // the flag is set.
        PlayGame(min_enemy);
        return;
    }
    isDemo = true;
    StartRoutine(DemoRoutine(5));
    cameraController->ChangeDemoTarget();
}

// Keeps the lobby's background fight going: each period it checks the enemies in use and sets up a
// new round when one or none is left.
Routine SceneController::DemoRoutine(float period) {
    while (true) {
        if (gameManager->enemyPool->listEnemyUsed.size() <= 1) {
            amountOfEnemy = min_enemy;
            gameManager->KillAllEnemy();
            // The order matters: ResetTargetPos reads indexMap, so the map comes first, and the
            // enemies come once the points of that map are loaded.
            groundController->GetRandomMap(min_enemy, true);
            gameManager->targetPoint->ResetTargetPos();
            gameManager->GetEnemy(min_enemy);
            groundController->ActiveScale();
        }
        co_await WaitForSeconds(period);
        // Tested right after the wait, so a match started in the meantime ends the loop before it
        // can remove that match's enemies.
        if (!isDemo) {
            co_return;
        }
    }
}

void SceneController::PlayGame(int numEnemyPlay) {
    // Clears the demo's enemies before the tutorial or the arena is set up.
    gameManager->KillAllEnemy();
    if (isGuide) {
        GameEventTracker::LogGameGuide(GUIDE_STATUS::START);
        SetUpTutorial();
    } else {
        amountOfEnemy = isPlayWith4Player ? 4 : numEnemyPlay;
        // A request above the limit is cut down, for example 40 to 34; a request below min_enemy
        // is accepted as it is.
        if (amountOfEnemy > max_enemy) {
            Log::Error("SceneController: " + std::to_string(amountOfEnemy) +
                       " enemies asked for, the pool holds " + std::to_string(max_enemy));
            amountOfEnemy = max_enemy;
        }
        SetUpArena();
        GameEventTracker::LogGamePlay(std::nullopt, std::nullopt);
        // Used up by this match, so the next load of the scene starts with the demo again.
        isPlayWith4Player = false;
    }
    fps->StartRecordFPS();
    SetUpPlayer();
}

void SceneController::SetUpTutorial() {
    if (uiManager->uiGamePlay != nullptr) {
        uiManager->uiGamePlay->UpdateTimeActiveSkill(0);
    }
    if (uiManager->uiGuide != nullptr) {
        uiManager->uiGuide->gameObject().SetActive(true);
    }
    if (gameManager->goGuideMap != nullptr) {
        gameManager->goGuideMap->SetActive(true);
    }
    // The tutorial has its own platform, so the arena's ground is hidden.
    groundController->MapGround->SetActive(false);
    if (guideStartPoint != nullptr) {
        playerInfor->transform().SetPosition(guideStartPoint->position());
    }
}

void SceneController::ReturnToGuideStart() {
    // FallCheck calls this in each frame in which it finds the fighter over the zone. The flag
    // lets the first call through, so that the sound plays and the return is scheduled once per
    // fall.
    if (isReturningToGuideStart) {
        return;
    }
    isReturningToGuideStart = true;
    if (AudioController::Instance != nullptr) {
        AudioController::Instance->PlayOneHit(SoundFX::FallOut);
    }
    if (uiManager->uiGuide != nullptr) {
        uiManager->uiGuide->OnPlayerFell();
    }
    StartRoutine(DelayedCall(
        [this] {
            isReturningToGuideStart = false;
            Transform& fighter = playerInfor->transform();
            playerInfor->gameObject().SetActive(true);  // the elimination zone may have hidden it
            if (guideStartPoint != nullptr) {
                fighter.SetPosition(guideStartPoint->position());
            }
            fighter.SetLocalRotation(Quaternion::identity);
            // Without this the fighter would land on the platform with the speed of its fall.
            playerRigid->SetVelocity(Vector3::zero);
        },
        kGuideReturnDelay));
}

void SceneController::SetUpArena() {
    // Same order as in the demo: the map, its points, then the enemies. The player's start point
    // depends on indexMap too.
    groundController->GetRandomMap(amountOfEnemy, false);
    gameManager->targetPoint->ResetTargetPos();
    gameManager->GetEnemy(amountOfEnemy);
    playerInfor->transform().SetPosition(gameManager->targetPoint->GetRandomPlayerPoint());
    // WinCheck leaves the body kinematic, and such a body would not fall or be driven by its
    // velocity.
    playerRigid->isKinematic = false;
    // isPlay turns true one second later. Until then ForwardDrive holds the horizontal speed at
    // zero, so the fighter waits at its start point.
    StartRoutine(DelayedCall(
        [this] {
            groundController->ActiveScale();
            isPlay = true;
        },
        1));
}

void SceneController::SetUpPlayer() {
    // Clearing isDemo also tells the demo loop to stop after its current wait.
    isWin = isGameOver = isDemo = false;
    if (mainCameraObject != nullptr && mainCameraObject->transform().childCount() > 0) {
        mainCameraObject->transform().GetChild(0)->gameObject().SetActive(false);
    }
    Transform& fighter = playerInfor->transform();
    if (AudioController::Instance != nullptr) {
        AudioController::Instance->PlayMusicBackground();
    }
    fighter.SetLocalRotation(Quaternion::identity);
    playerInfor->gameObject().SetActive(true);
    // The marker is found by position, so the fighter needs at least five children and their order
    // must not change.
    fighter.GetChild(kPlayerWinMarker)->gameObject().SetActive(false);
    playerMovement->SetSkin();
    playerInfor->InitialInformation();
    uiManager->ActiveGamePlayUI();
    if (uiManager->uiGamePlay != nullptr) {
        uiManager->uiGamePlay->UpdateCountKill(0);
    }
    if (auto* tag = GetComponentInChildren<PlayerName>(true)) {
        tag->UpdateName();
    }
}

void SceneController::Update() {
    if (isPlay && !isGameOver && !isWin && uiManager->uiGamePlay != nullptr) {
        uiManager->uiGamePlay->CountTimeToActiveSkill();
    }
    WinCheck();
}

// The match is won when no child is left under enemyParent while the player's fighter is still
// active. It is called in each frame, and isWin makes the steps below run once per match.
void SceneController::WinCheck() {
    // A lost match stays lost: the last enemy may land after the player's own fall.
    if (isGuide || isGameOver || !playerInfor->gameObject().activeSelf() || isWin ||
        gameManager->enemyParent->transform().childCount() > 0) {
        return;
    }
    fps->StopRecordFPS();
    // Holds the winner in place while the result is shown.
    playerRigid->isKinematic = true;
    isWin = true;
    Transform& fighter = playerInfor->transform();
    fighter.GetChild(kPlayerWinMarker)->gameObject().SetActive(true);
    fighter.SetLocalRotation(Quaternion::Euler(0, 180, 0));
    if (uiManager->uiEndGame != nullptr) {
        uiManager->uiEndGame->SetActive(1, playerInfor->countKill);
    }
    if (AudioController::Instance != nullptr) {
        AudioController::Instance->StopBgMusic();
        AudioController::Instance->PlayOneHit(SoundFX::Win);
    }
}

void SceneController::ReloadScene() {
    SceneManager::LoadScene(kMainSceneIndex);
}

void SceneController::GameOver() {
    fps->StopRecordFPS();
    if (uiManager->uiRevive != nullptr) {
        // The revive panel may be what led here, so it is closed before the result opens.
        uiManager->uiRevive->gameObject().SetActive(false);
    }
    groundController->needScale = true;
    for (EnemyMovement* enemy : gameManager->enemyPool->listEnemyUsed) {
        // The remaining enemies get their physics back, so that they can move and fall after the
        // player is out.
        enemy->rigid->isKinematic = false;
    }
    // From here on WinCheck returns early, and FallCheck reports no further fall.
    isGameOver = true;
    playerInfor->isDead = true;
    if (uiManager->uiEndGame != nullptr) {
        // The player places behind the enemies still in use: with 7 of them left the place is 8.
        const int rank = static_cast<int>(gameManager->enemyPool->listEnemyUsed.size()) + 1;
        uiManager->uiEndGame->SetActive(rank, playerInfor->countKill);
    }
    if (cameraController->goPlayerPreview != nullptr) {
        cameraController->goPlayerPreview->SetActive(false);
    }
    if (AudioController::Instance != nullptr) {
        AudioController::Instance->StopBgMusic();
    }
    Vibration::Vibrate();
}

}  // namespace bumpfall
