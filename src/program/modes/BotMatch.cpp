/*
 * Runs a match by stepping the engine in fixed slices of simulated time and polling the result
 * screen after each. Play starts the match, waits for the screen and its rewards, then gathers the
 * totals; Continue is called after it, to press the button on that same screen. Both waits are
 * bounded by frame counts, so a match that never ends still returns.
 */
#include "modes/BotMatch.h"

#include <vector>

#include "lobby/UIManager.h"
#include "match/EnemyMovement.h"
#include "match/EnemyPool.h"
#include "match/GameManager.h"
#include "match/Infomation.h"
#include "match/PlayerBot.h"
#include "match/SceneController.h"
#include "match/UIEndGame.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "widgets/AnimatedButton.h"

namespace bumpfall {

BotMatchResult BotMatch::Play(Engine& engine, SceneController& scene, int enemies,
                              const std::function<void(float)>& eachFrame) {
    GameObject& player = scene.playerInfor->gameObject();
    // The bot is added only once, so a second call with the same player does not leave two of them
    // steering.
    if (player.GetComponent<PlayerBot>() == nullptr) {
        player.AddComponent<PlayerBot>();
    }
    EnemyPool& pool = *scene.gameManager->enemyPool;
    UIEndGame& endGame = *scene.uiManager->uiEndGame;

    BotMatchResult result;
    scene.PlayGame(enemies);
    // A copy taken after PlayGame has filled the list. The pool's own list shrinks as enemies go
    // out, while the tallies below need all who started.
    const std::vector<EnemyMovement*> inMatch = pool.listEnemyUsed;
    result.enemies = static_cast<int>(inMatch.size());

    // 600 seconds in steps of 1/60 come to about 36000 frames.
    const int maxFrames = static_cast<int>(kWatchdogSeconds / kFrameSeconds);
    int frames = 0;
    while (!endGame.IsOpen() && frames < maxFrames) {
        engine.StepFrame(kFrameSeconds);
        ++frames;
        if (eachFrame) {
            eachFrame(static_cast<float>(frames) * kFrameSeconds);
        }
    }
    result.seconds = static_cast<float>(frames) * kFrameSeconds;
    result.timedOut = !endGame.IsOpen();
    result.place = result.timedOut ? 0 : endGame.Top();
    // Skipped after a time-out; otherwise waits up to about 600 more frames. If the rewards still
    // have not come, coins and trophies stay 0.
    for (int i = 0;
         !result.timedOut && !endGame.IsRewarded() && i < static_cast<int>(kResultSeconds / kFrameSeconds);
         ++i) {
        engine.StepFrame(kFrameSeconds);
    }
    if (endGame.IsRewarded()) {
        result.coins = endGame.CoinPlus() + endGame.CoinPetPlus();
        result.trophies = endGame.TrophyPlus();
    }
    result.kills = scene.playerInfor->countKill;
    // Those who started less those still listed: 12 and 3 give 9.
    result.eliminated = result.enemies - static_cast<int>(pool.listEnemyUsed.size());
    result.credited = result.kills;
    result.allFell = true;
    // One enemy still active or not marked dead turns allFell false for good; with no enemies it
    // stays true.
    for (const EnemyMovement* enemy : inMatch) {
        result.credited += enemy->information->countKill;
        result.allFell = result.allFell && !enemy->gameObject().activeSelf() && enemy->information->isDead;
    }
    return result;
}

bool BotMatch::Continue(Engine& engine, SceneController& scene) {
    AnimatedButton* next = scene.uiManager->uiEndGame->btnNextGame;
    const auto grown = [next] {
        return next->gameObject().activeInHierarchy() && next->transform().localScale().x >= 1;
    };
    for (int i = 0; !grown() && i < static_cast<int>(kResultSeconds / kFrameSeconds); ++i) {
        engine.StepFrame(kFrameSeconds);
    }
    // Asked again because the loop also ends when its frames run out.
    if (!grown()) {
        return false;
    }
    next->onClick.Invoke();
    engine.StepFrame(kFrameSeconds);
    return true;
}

}  // namespace bumpfall
