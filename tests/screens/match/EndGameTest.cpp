/*
 * Plays finished matches through the end screen and checks what it pays, stores and shows. Opening
 * the screen with a place and a knock-out count leads, at once or after a win's delay, to the
 * rewards; these go straight into the profile and its saved copy, while the coin counter and the
 * continue button catch up over the next seconds. Tests therefore check the profile first and the
 * display later. The screen pays once per match, so loops over payout cases rebuild the whole
 * match for each round.
 */
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/TestAdNetwork.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/storage/DataDirectory.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/GameData.h"
#include "progression/KeyGame.h"
#include "progression/Pet.h"
#include "progression/UserData.h"
#include "progression/UserDataManager.h"
#include "scenes/PersistentObjects.h"
#include "screens/match/AdMatchFixture.h"
#include "ui/ServiceDialogs.h"
#include "ui/UiKit.h"
#include "widgets/AnimatedButton.h"
#include "widgets/ToastUIScript.h"

namespace bumpfall {
namespace {

// The match with all the persistent components (profile, skins, ads).
class EndGameTest : public AdMatchFixture {
protected:
    void CreateServices() override {
        engine->AddSystem<TweenSystem>();
        BuildPersistentObjects();
    }

    static UserData& Profile() { return UserDataManager::Instance->userData; }

    void SetProfile(int trophy, int coin) {
        // Trophies are the second argument and coins the fourth; the other three carry no value.
        UserDataManager::Instance->UpdateUserData(std::nullopt, trophy, std::nullopt, coin, std::nullopt);
    }
    // The profile as saved on the device.
    static UserData Saved() {
        // Read from the stored preferences and not from memory, so a reward that was never saved
        // shows up as a mismatch.
        return UserData::FromJson(PlayerPrefs::GetString(KeyGame::USER_DATA_KEY)).value();
    }

    // Opens the screen; with a pet of this gold bonus on the screen's cat. Returns the seconds until
    // the rewards were handed out.
    float OpenAndReward(int top, int kill, int goldFactor = 0) {
        EndGame().SetActive(top, kill);
        EXPECT_FALSE(EndGame().canvasGroup->blocksRaycasts) << "no touches before the rewards";
        if (goldFactor > 0) {
            // The pet is attached after the screen opens but before the first step, so it is in
            // place when the rewards are worked out.
            Pet* pet = EndGame().catPreview->transform().GetChild(0)->gameObject().AddComponent<Pet>();
            pet->goldFactor = goldFactor;
        }
        const float opened = Time::time();
        // The limit of 600 steps ends the loop even if the rewards never come.
        for (int i = 0; i < 600 && !EndGame().IsRewarded(); ++i) {
            Step();
        }
        return Time::time() - opened;
    }
    float NextScale() { return EndGame().btnNextGame->transform().localScale().x; }
};

TEST_F(EndGameTest, RewardsAreWorkedOutStoredAtOnceAndShown) {
    struct Case {
        const char* name;
        int top, kill, goldFactor, trophyBefore;
        // Coins for place and knock-outs, then the pet's extra coins, then the trophy change,
        // which may be negative.
        int coinPlus, coinPetPlus, trophyPlus;
        const char* trophyText;
        // rewardAfter runs from opening the screen: 3 s for a win, otherwise 0. buttonWait runs
        // from the rewards and is longer when a pet's coins are still to be counted.
        float rewardAfter, buttonWait;
    };
    // Each knock-out pays 50 on top of the place: a win alone gives 600, and with three knock-outs
    // 750. The pet adds its goldFactor as a percentage with the fraction dropped: 15 percent of
    // 425 is 63.75, paid as 63.
    const Case cases[] = {
        {"win", 1, 3, 0, 150, 750, 0, 20, "+20", 3, 1.6f},
        {"last of 13", 13, 0, 0, 1500, 25, 0, -18, "-18", 0, 1.6f},
        {"pet bonus truncated", 5, 4, 15, 0, 425, 63, 12, "+12", 0, 3},
        {"win with a pet", 1, 0, 25, 0, 600, 150, 20, "+20", 3, 3},
        {"no change", 12, 0, 0, 50, 50, 0, 0, "0", 0, 1.6f},
        {"10000 takes the first bracket that holds it", 1, 0, 0, 10000, 600, 0, 10, "+10", 3, 1.6f},
        {"negative trophies take no bracket", 1, 0, 0, -5, 600, 0, 0, "0", 3, 1.6f},
        {"beyond the tables", 20, 15, 0, 1500, 25 + 750, 0, -18, "-18", 0, 1.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already called SetUp once, so each round first tears down the previous
        // match and then builds its own. The framework's final TearDown closes the last one.
        TearDown();
        SetUp();
        SetProfile(c.trophyBefore, 1000);
        EXPECT_NEAR(OpenAndReward(c.top, c.kill, c.goldFactor), c.rewardAfter, 0.05f);
        UIEndGame& screen = EndGame();
        EXPECT_TRUE(screen.canvasGroup->blocksRaycasts);
        EXPECT_EQ(screen.CoinPlus(), c.coinPlus);
        EXPECT_EQ(screen.CoinPetPlus(), c.coinPetPlus);
        EXPECT_EQ(screen.TrophyPlus(), c.trophyPlus);
        EXPECT_EQ(screen.txtTrophy->text, c.trophyText);
        EXPECT_EQ(screen.txtResult->text, "YOU ARE #" + std::to_string(c.top) + " !");
        EXPECT_EQ(screen.txtTop->text, "Top " + std::to_string(c.top));
        EXPECT_EQ(screen.txtKill->text, "Kill " + std::to_string(c.kill));
        EXPECT_EQ(screen.imgBg->color, c.top == 1 ? screen.colorWin : screen.colorLose);
        EXPECT_FALSE(Player().activeSelf());
        EXPECT_EQ(screen.goWinEffect->activeSelf(), c.top == 1) << "confetti for a win only";

        // Stored before any coin is counted: leaving the app now loses nothing.
        const int total = 1000 + c.coinPlus + c.coinPetPlus;
        EXPECT_EQ(screen.CurCoinUI(), 0);
        EXPECT_EQ(Profile().Coin, total);
        EXPECT_EQ(Profile().Trophy, c.trophyBefore + c.trophyPlus);
        EXPECT_EQ(Saved().Coin, total);
        EXPECT_EQ(Saved().Trophy, c.trophyBefore + c.trophyPlus);

        // The continue button is there at scale 0, waits, then grows over 0.7 s.
        EXPECT_TRUE(screen.btnNextGame->gameObject().activeSelf());
        // Stops 0.05 s before the button starts to grow. The next 0.4 s end 0.35 s into the 0.7 s
        // growth, halfway, and another 0.4 s go past its end, where the scale must be exactly 1.
        StepSeconds(c.buttonWait - 0.05f);
        EXPECT_EQ(NextScale(), 0);
        StepSeconds(0.4f);
        EXPECT_GT(NextScale(), 0);
        EXPECT_LT(NextScale(), 1);
        StepSeconds(0.4f);
        EXPECT_EQ(NextScale(), 1);

        // The count: place and knock-outs after one second, then the pet's coins fly in.
        StepSeconds(c.coinPetPlus > 0 ? 4 : 0.5f);
        EXPECT_EQ(screen.CurCoinUI(), c.coinPlus + c.coinPetPlus);
        EXPECT_EQ(screen.txtCoinReward->text,
                  std::string("+").append(std::to_string(c.coinPlus + c.coinPetPlus)));
    }
}

TEST_F(EndGameTest, ThePlaceWearsABadgeOnlyWhenItIsNotable) {
    struct Case {
        int top, enemies;
        bool badge;
    };
    // First and second place earn the badge even among five fighters. Third earns it with 12 or 34
    // enemies but not with 4, and fourth of 13 does not.
    const Case cases[] = {
        {1, 4, true},   {2, 4, true},    {3, 4, false}, {5, 4, false}, {3, 12, true},
        {4, 12, false}, {13, 12, false}, {1, 34, true}, {3, 34, true}, {35, 34, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("place " + std::to_string(c.top) + " of " + std::to_string(c.enemies + 1));
        // The function takes the number of fighters, so the player is added to the enemies.
        EXPECT_EQ(UIEndGame::IsNotablePlace(c.top, c.enemies + 1), c.badge);
    }
    // The last of a 4-enemy match: "Top 5" on a plain pill.
    scene->amountOfEnemy = 4;
    OpenAndReward(5, 0);
    EXPECT_EQ(EndGame().txtTop->text, "Top 5");
    EXPECT_EQ(EndGame().imgTopBadge->color, EndGame().colorTopPlain);
    // If the two colours were equal, the check above would pass with either badge, so they must
    // differ.
    EXPECT_NE(EndGame().colorTopPlain, EndGame().colorTopBadge);
}

TEST_F(EndGameTest, TrophiesBeyondTheTableCountAsTheLastPlace) {
    struct Case {
        int trophy, rank, change;
    };
    // At 1500 trophies, places 13, 14 and 35 all cost 18, because places past the end of the table
    // use its last entry. A trophy count of -1 falls in no bracket and changes nothing.
    const Case cases[] = {{150, 1, 20}, {1500, 13, -18}, {1500, 14, -18}, {1500, 35, -18},
                          {99, 35, 0},  {2400, 0, 10},   {-1, 20, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(EndGame().GetTrophyRewarded(c.trophy, c.rank), c.change) << c.trophy << " at " << c.rank;
    }
}

TEST_F(EndGameTest, RatingIsAskedOnTheFifthMatchAndOnTopTwoFinishesButNeverTheFirst) {
    // Finished matches in order: the place, and whether a rating request follows.
    const std::pair<int, bool> matches[] = {{1, false}, {3, false}, {2, true}, {9, false},
                                            {9, true},  {1, true},  {3, false}};
    BuildRateMeDialog();
    EndGame().gameObject().SetActive(true);  // the request is the open screen's delayed call
    int count = 0;
    // The win in match 1 asks nothing. Match 3 asks because of second place, match 5 because it is
    // the fifth even though it ended in place 9, and match 6 because of the win.
    for (const auto& [rank, asks] : matches) {
        ++count;
        EXPECT_EQ(EndGame().CheckShowRateMe(rank), asks) << "match " << count << " in place " << rank;
        // The stored count goes up with each call, whether or not a request follows.
        EXPECT_EQ(PlayerPrefs::GetInt(UIEndGame::kCountGamePlayKey, 0), count);
    }
    // The first request reaches the dialog a moment later, which asks for the platform's review.
    const auto asked = [this] {
        return std::find(logLines.begin(), logLines.end(), "cvnlog RateMeDialog Call Native Review") !=
               logLines.end();
    };
    // No step ran during the loop, so the first request's delay starts here. The two checks fall
    // 0.1 s before and 0.1 s after it ends.
    StepSeconds(UIEndGame::kRateDialogDelay - 0.1f);
    EXPECT_FALSE(asked());
    StepSeconds(0.2f);
    EXPECT_TRUE(asked());
}

TEST_F(EndGameTest, TheDoubledRewardPaysOnceMoreToProfileAndCount) {
    // A short countdown and automatic closing let the ad finish and reward by itself within the
    // 1.5 s stepped below.
    Network().settings.countdown = 1;
    Network().settings.autoClose = true;
    SetProfile(0, 100);
    OpenAndReward(5, 4, 15);  // 425 + 63
    // Taken during the first count: the counts overlap and still add up.
    EndGame().btnRewardX2->onClick.Invoke();
    StepSeconds(1.5f);
    EXPECT_FALSE(EndGame().btnRewardX2->gameObject().activeSelf());
    // One payout is 425 + 63 = 488, so two on top of the starting 100 make 1076. The profile
    // already holds this while the counter may still be running.
    EXPECT_EQ(Profile().Coin, 100 + 2 * 488);
    EXPECT_EQ(Saved().Coin, 100 + 2 * 488);
    StepSeconds(5);
    EXPECT_EQ(EndGame().CurCoinUI(), 2 * 488);
    EXPECT_EQ(EndGame().txtCoinReward->text, "+976");
}

TEST_F(EndGameTest, ASecondResultInTheSameMatchPaysAndCountsNothing) {
    SetProfile(0, 100);
    OpenAndReward(2, 0);
    // This has to be a copy: Profile() returns the live object, and a reference to it would match
    // itself whatever was paid.
    const UserData paid = Profile();
    EndGame().SetActive(1, 3);  // a win reported after the loss
    // Five seconds outlast the 3 s that a win waits before paying, so a late second payment would
    // be caught.
    StepSeconds(5);
    EXPECT_EQ(EndGame().Top(), 2);
    EXPECT_EQ(Profile().Coin, paid.Coin);
    EXPECT_EQ(Profile().Trophy, paid.Trophy);
    EXPECT_EQ(PlayerPrefs::GetInt(UIEndGame::kCountGamePlayKey, 0), 1);
}

TEST_F(EndGameTest, ASkippedOrMissingAdLeavesTheCoinsAndTheButton) {
    struct Case {
        const char* name;
        bool fill;
        const char* toast;
    };
    // The log lines carry over from one round to the next, which works because the two cases
    // expect different toast texts.
    const Case cases[] = {{"skipped", true, "Cancel!"}, {"none to show", false, "Ads not available!"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Network().settings.fill = c.fill;
        Network().ApplySettings();
        SetProfile(0, 100);
        OpenAndReward(2, 0);
        EndGame().btnRewardX2->onClick.Invoke();
        Step();
        // Only the case with a filled network has an ad to close; in the other the toast comes
        // without one.
        if (Network().IsShowing()) {
            Network().CloseAd();  // before the reward
        }
        StepSeconds(3);
        EXPECT_TRUE(Toasted(c.toast));
        EXPECT_TRUE(EndGame().btnRewardX2->gameObject().activeSelf());
        // Second place without knock-outs pays 500, and the failed offer must neither add to it
        // nor take it back.
        EXPECT_EQ(Profile().Coin, 100 + 500);
        EXPECT_EQ(EndGame().CurCoinUI(), 500);
    }
}

}  // namespace
}  // namespace bumpfall
