/*
 * Follows the player's fall into the revive offer and out of it again: a lapsed countdown, a
 * watched ad, a failed or closed ad, or no offer at all. Fall() drops the fighter and steps until
 * the match is marked over, then PressRevive() takes the offer, and the test ad network's settings
 * decide what the ad does. Those settings must be in place before the step that reads them. Tests
 * with several cases call TearDown and SetUp themselves, so that each case gets a fresh match,
 * offer and ad network.
 */
#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "lobby/UIManager.h"
#include "match/CameraController.h"
#include "match/EnemyName.h"
#include "match/EnemyNameGenerator.h"
#include "match/Infomation.h"
#include "match/UIRevive.h"
#include "platform/ads/TestAdNetwork.h"
#include "platform/core/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/storage/DataDirectory.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "screens/match/AdMatchFixture.h"
#include "ui/AdsObjects.h"
#include "ui/UiKit.h"
#include "widgets/AnimatedButton.h"
#include "widgets/ToastUIScript.h"

namespace bumpfall {
namespace {

// The match with the ad manager alone.
class ReviveTest : public AdMatchFixture {
protected:
    void CreateServices() override { CreateAdsManager(); }

    UIRevive& Revive() { return *scene->uiManager->uiRevive; }

    // The player's fighter drops into the elimination zone; steps until the fall check has run.
    void Fall() {
        // FreezeFighters may have made the body kinematic, and then it would not fall.
        scene->playerRigid->isKinematic = false;
        Player().transform().SetPosition(Vector3(40, -5, 0));
        // Gives up after 60 frames, so a missed fall shows up in the caller's checks and not as a
        // hang.
        for (int i = 0; i < 60 && !scene->isGameOver; ++i) {
            Step();
        }
        // One more frame, so that the screen opened by the fall check has been updated before a
        // test looks at it.
        Step();
    }
    void PressRevive() {
        Revive().PressRevive();
        Step();
    }
    // The name on the first enemy's tag.
    std::string FirstEnemyName() {
        for (const EnemyName* tag : scene->uiManager->enemyNameGenerator->listEnemyName) {
            // Inactive tags are passed over, as one may still point to this enemy. With no match
            // the result is empty, so callers that compare names should check for that first.
            if (tag->Enemy() == &Enemy(0) && tag->gameObject().activeSelf()) {
                return tag->txtName->text;
            }
        }
        return {};
    }
};

// The fall card names the rival that bumped the player within the last 2.5 s before the fall.
TEST_F(ReviveTest, TheOfferNamesTheRivalThatBumpedThePlayerLast) {
    struct Case {
        const char* name;
        bool bumped;
        float secondsBeforeFall;
        bool named;
    };
    // The limit of 2.5 seconds lies between the last two cases. The frames that Fall() needs add
    // to the wait, so the short one has plenty to spare. A wait of 0 steps no frames.
    const Case cases[] = {
        {"no bump", false, 0, false},
        {"a bump just before", true, 0.2f, true},
        {"a bump too long before", true, 2.7f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Ends the match that the test framework's own SetUp, or the previous case, began. The
        // SetUp that follows leaves one for the framework's final TearDown.
        TearDown();
        SetUp();
        if (c.bumped) {
            Touch(Player(), Enemy(0).gameObject());
        }
        StepSeconds(c.secondsBeforeFall);
        Fall();
        ASSERT_TRUE(Revive().gameObject().activeInHierarchy());
        EXPECT_EQ(Revive().txtBumpedBy->gameObject().activeSelf(), c.named);
        if (c.named) {
            // An empty name would let the comparison below pass with nothing after "Bumped by".
            ASSERT_FALSE(FirstEnemyName().empty());
            EXPECT_EQ(Revive().txtBumpedBy->text, "Bumped by " + FirstEnemyName());
        }
        EXPECT_EQ(Revive().textTime->text, "4") << "the offer itself is unchanged";
    }
}

TEST_F(ReviveTest, TheOfferFreezesTheMatchAndLapsesIntoALoss) {
    Fall();
    ASSERT_TRUE(Revive().gameObject().activeInHierarchy());
    EXPECT_TRUE(scene->isGameOver);
    EXPECT_FALSE(Player().activeSelf());
    // The offer itself holds the enemies still; this test never calls FreezeFighters.
    EXPECT_TRUE(Enemy(0).rigid->isKinematic);
    EXPECT_FALSE(EndGame().IsOpen());
    EXPECT_EQ(Revive().textTime->text, "4");

    // The offer lasts about five seconds, though its text starts at 4: it is still open after 4.6
    // seconds and gone after 5.1.
    StepSeconds(4.6f);
    EXPECT_FALSE(EndGame().IsOpen()) << "still counting down";
    StepSeconds(0.5f);
    EXPECT_TRUE(EndGame().IsOpen());
    EXPECT_FALSE(Revive().gameObject().activeInHierarchy());
}

TEST_F(ReviveTest, AWatchedAdBringsTheFighterBackOnceAndTheNextFallEndsTheMatch) {
    // A one-second ad that closes by itself after its reward, so the 1.5 seconds below cover it
    // without a call to CloseAd.
    Network().settings.countdown = 1;
    Network().settings.autoClose = true;
    Fall();
    PressRevive();
    EXPECT_FALSE(Revive().gameObject().activeInHierarchy());
    StepSeconds(1.5f);  // the ad runs to its end
    EXPECT_TRUE(Player().activeSelf());
    EXPECT_FALSE(scene->playerInfor->isDead);
    EXPECT_FALSE(scene->isGameOver);
    EXPECT_FALSE(Enemy(0).rigid->isKinematic);
    EXPECT_TRUE(scene->playerRigid->isKinematic) << "held for a second above the start point";
    // The hold lasts a second from the revival, which came partway through the 1.5 seconds above,
    // so this wait surely passes its end.
    StepSeconds(1.1f);
    EXPECT_FALSE(scene->playerRigid->isKinematic);
    EXPECT_FALSE(EndGame().IsOpen());

    // Keeps the enemies from moving or bumping the player again; Fall() then releases the player's
    // body alone.
    FreezeFighters();
    Fall();
    // The offer comes once in a match, so this fall leads straight to the result even though the
    // ad network still has its settings.
    EXPECT_FALSE(Revive().gameObject().activeInHierarchy());
    EXPECT_TRUE(EndGame().IsOpen());
}

// The second fall ends the match at once, as the result's rewards show, but the player sees the fall and
// a word on it for a moment before the result screen does; a lapsed offer needs no such moment.
TEST_F(ReviveTest, ASecondFallIsShownForAMomentBeforeItsResult) {
    Network().settings.countdown = 1;
    Network().settings.autoClose = true;
    Fall();
    PressRevive();
    StepSeconds(2.6f);  // the ad, then a second above the start point
    ASSERT_FALSE(scene->isGameOver);
    FreezeFighters();
    Fall();
    // The screen counts as open from the fall on, while its alpha stays 0 until the moment has
    // passed. Code that asks IsOpen() therefore can't tell whether the player sees it yet.
    ASSERT_TRUE(EndGame().IsOpen());
    Step();
    const CanvasGroup& screen = *EndGame().canvasGroup;
    EXPECT_TRUE(EndGame().goFellBanner->activeInHierarchy());
    EXPECT_EQ(EndGame().goFellBanner->GetComponent<Text>()->text, "You fell off!");
    EXPECT_FALSE(EndGame().txtBumpedBy->gameObject().activeSelf()) << "no rival bumped the player";
    EXPECT_EQ(screen.alpha, 0) << "the result screen waits";
    EXPECT_TRUE(scene->cameraController->mainCamera->gameObject().activeInHierarchy()) << "on the match";
    EXPECT_TRUE(screen.blocksRaycasts) << "the rewards are in at once";
    // The moment and the fade run one after the other, so both are waited out, with 0.1 seconds to
    // spare for rounding to frames.
    StepSeconds(UIEndGame::kFallMomentSeconds + UIEndGame::kFadeInSeconds + 0.1f);
    EXPECT_FALSE(EndGame().goFellBanner->activeInHierarchy());
    EXPECT_FALSE(scene->cameraController->mainCamera->gameObject().activeInHierarchy()) << "on the podium";
}

TEST_F(ReviveTest, TheMomentOfASecondFallNamesTheRivalThatBumpedThePlayer) {
    Network().settings.countdown = 1;
    Network().settings.autoClose = true;
    Fall();
    PressRevive();
    StepSeconds(2.6f);
    ASSERT_FALSE(scene->isGameOver);
    FreezeFighters();
    // The bump has to come after the revival and right before the second fall, within the 2.5
    // seconds in which a rival is named.
    Touch(Player(), Enemy(0).gameObject());
    Fall();
    ASSERT_TRUE(EndGame().IsOpen());
    Step();
    ASSERT_TRUE(EndGame().goFellBanner->activeInHierarchy());
    EXPECT_TRUE(EndGame().txtBumpedBy->gameObject().activeInHierarchy());
    EXPECT_EQ(EndGame().txtBumpedBy->text, "Bumped by " + FirstEnemyName());
}

TEST_F(ReviveTest, EveryOtherOutcomeOfThePressEndsTheMatchWithItsToast) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, as the lambdas capture nothing and get the network
        // of the current case as their argument.
        void (*script)(TestAdNetwork&);
        const char* toast;
    };
    // The first script changes nothing, so an ad opens and the test closes it early. In the second
    // the ad is there at the fall, so the offer appears, but showing it fails.
    const Case cases[] = {
        {"skipped", [](TestAdNetwork&) {}, "Cancel!"},
        {"gone at the show", [](TestAdNetwork& n) { n.settings.showFail = true; }, "Ads not available!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.script(Network());
        Fall();
        PressRevive();
        // False in the show-fail case, where there is no open ad to close.
        if (Network().IsShowing()) {
            Network().CloseAd();  // closed before the reward
        }
        StepSeconds(3);
        EXPECT_TRUE(Toasted(c.toast));
        EXPECT_TRUE(EndGame().IsOpen()) << "the match never stays frozen without a screen";
    }
}

TEST_F(ReviveTest, NoOfferWithoutAnAdOrWithOnlyFallingEnemiesLeft) {
    struct Case {
        const char* name;
        bool noAd;            // no ad to show at the fall
        bool lastOneFalling;  // one enemy left in play, already falling
        int rank;
    };
    // The rank is the enemies in play plus the player: 4 + 1 = 5, and 1 + 1 = 2, since a falling
    // enemy still counts until it lands.
    const Case cases[] = {{"no ad to show", true, false, 5},
                          {"the last enemy already falling", false, true, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        if (c.noAd) {
            Network().settings.fill = false;
            Network().ApplySettings();
        }
        if (c.lastOneFalling) {
            while (Pool().listEnemyUsed.size() > 1) {
                Pool().KillEnemy(&Enemy(0));
            }
            // Marks the last enemy as falling without moving it, so it stays in the list while the
            // player falls.
            Enemy(0).information->isDead = true;
        }
        Fall();
        EXPECT_FALSE(Revive().gameObject().activeInHierarchy());
        ASSERT_TRUE(EndGame().IsOpen());
        EXPECT_EQ(EndGame().Top(), c.rank);
    }
}

TEST_F(ReviveTest, APressWithoutAnAdIsToldAndKeepsTheOfferCounting) {
    Fall();
    // Turned off after the fall, because without an ad at that point the offer would not have
    // opened.
    Network().settings.fill = false;
    Network().ApplySettings();
    const float before = Revive().TimeLeft();
    PressRevive();
    EXPECT_TRUE(Toasted("Ads not available!"));
    // The ad manager's own word follows: the press went through it, which counts the click.
    EXPECT_TRUE(Toasted(AdsManager::str_ads_no_available));
    EXPECT_TRUE(Revive().gameObject().activeInHierarchy());
    EXPECT_FALSE(EndGame().IsOpen());
    // PressRevive() steps one frame, and the time left must have dropped in it: a failed press
    // neither stops nor restarts the countdown.
    EXPECT_LT(Revive().TimeLeft(), before);
}

}  // namespace
}  // namespace bumpfall
