#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/math/Color.h"

namespace bumpfall {

class AnimatedButton;
class CameraController;
class CanvasGroup;
class EffectGetCoin;
class GameObject;
class Image;
class SceneController;
class Text;
class UIManager;
class WinBanner;

// The screen that closes every match: place, knock-outs and trophy change, the coins counted up,
// the pet's bonus flying in, and an ad that doubles the coins. The new totals are stored the moment
// the rewards are worked out; the counting is only a display.
class UIEndGame : public Component {
public:
    static constexpr const char* kCountGamePlayKey = "count_game_play";
    static constexpr float kWinRewardDelay = 3;      // seconds the winner is shown before the rewards
    static constexpr float kCountDelay = 1;          // seconds from the rewards to the count-up
    static constexpr float kCountSeconds = 1;        // one count-up
    static constexpr float kNextGameWait = 1.6f;     // seconds before the continue button grows
    static constexpr float kNextGameWaitPet = 3;     // the same with a pet bonus to fly in
    static constexpr float kNextGameGrow = 0.7f;     // seconds the continue button grows
    static constexpr float kRateDialogDelay = 0.7f;  // seconds
    static constexpr float kFadeInSeconds = 0.3f;    // the screen appearing with the rewards
    static constexpr float kFallMomentSeconds = 1;   // a fall is shown this long before its result

    UIManager* uiManager = nullptr;
    SceneController* sceneController = nullptr;
    CameraController* cameraController = nullptr;
    CanvasGroup* canvasGroup = nullptr;  // touches reach the screen only once the rewards are out
    Text* txtTop = nullptr;
    Text* txtKill = nullptr;
    Text* txtCoinReward = nullptr;  // the coins counted so far
    Text* txtTrophy = nullptr;      // the trophy change, signed
    EffectGetCoin* effectGetCoin = nullptr;
    AnimatedButton* btnRewardX2 = nullptr;
    AnimatedButton* btnNextGame = nullptr;
    Image* imgBg = nullptr;
    Text* txtResult = nullptr;
    Color colorWin = Color::white;
    Color colorLose = Color::white;
    GameObject* catPreview = nullptr;    // dressed like the player; its pet pays the coin bonus
    GameObject* goWinEffect = nullptr;   // shown with a win's rewards: a one-shot cheer
    WinBanner* winBanner = nullptr;      // over the winner until the rewards come in
    GameObject* goFellBanner = nullptr;  // over the match for a moment before the result of a fall
    Text* txtBumpedBy = nullptr;         // on goFellBanner: who bumped the player last, when a rival did
    Image* imgTopBadge = nullptr;        // the place's pill: a badge's colour only for a notable place
    Color colorTopBadge = Color::white;
    Color colorTopPlain = Color::white;

    void Awake() override;

    // Opens the screen for place `top` (1 = won) with `kill` knock-outs.
    void SetActive(int top, int kill);
    // The trophy change for finishing `currentrank` with `currentTrophy` trophies; places beyond the
    // table's last count as the last.
    // A place worth a badge among `fighters`: a win, or the podium within the better half of the field.
    static bool IsNotablePlace(int place, int fighters);
    std::int32_t GetTrophyRewarded(std::int32_t currentTrophy, int currentrank) const;
    // Counts the finished match and schedules a rating request when it deserves one.
    bool CheckShowRateMe(int rank);
    // Counts the coin display up by `plus` over `duration` seconds; counts running side by side add up.
    void UpdateCoinUI(std::int32_t plus, float duration, std::function<void()> onComplete);
    void SetUpUI(int top, int kill);
    // The double-reward button: a rewarded ad that pays the match's coins once more.
    void ShowReward();

    bool IsOpen() const { return opened; }
    // The next result is of a fall that no revive offer holds up: the fall and goFellBanner show for
    // kFallMomentSeconds before the screen does, naming `bumper` (the rival credited with the fall)
    // unless it is empty. Only its look waits; the rewards and timings do not.
    void HoldForFall(const std::string& bumper);
    bool IsRewarded() const { return rewarded; }
    int Top() const { return lastTop; }
    int Kill() const { return lastKill; }
    std::int32_t CoinPlus() const { return coinPlus; }
    std::int32_t CoinPetPlus() const { return coinPetPlus; }
    std::int32_t TotalCoin() const { return totalCoin; }
    std::int32_t TrophyPlus() const { return trophyPlus; }
    std::int32_t TotalTrophy() const { return totalTrophy; }
    std::int32_t CurCoinUI() const { return curCoinUI; }

private:
    void RewardStep();
    void CountMatchCoins(bool hasPetBonus);
    void Collect();
    Routine GrowNextGame(float wait);
    // The second camera's close-up of the cat; after revealDelay when a fall is shown first.
    void ShowCloseUp();
    void ShowCoinUI();

    std::int32_t coinPlus = 0;
    std::int32_t coinPetPlus = 0;
    std::int32_t totalCoin = 0;
    std::int32_t trophyPlus = 0;
    std::int32_t totalTrophy = 0;
    std::int32_t curCoinUI = 0;
    bool opened = false;
    float revealDelay = 0;  // seconds the screen's look waits after it opens
    bool rewarded = false;
    bool doubled = false;
    int lastTop = 0;
    int lastKill = 0;
};

}  // namespace bumpfall
