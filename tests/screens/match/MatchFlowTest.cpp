/*
 * Plays matches frame by frame in the main scene and checks their rules: credit for knock-outs,
 * the strength of knock-backs, the fall check, winning and losing, the demo and the start delay.
 * Most tests start a match, freeze the fighters and then deliver contacts by hand through Touch,
 * so that stray physics contacts don't decide the result. Frames must be stepped after a change,
 * because the scene reacts to positions and flags as it updates. Enemies leave listEnemyUsed when
 * they are knocked out, so Enemy(0) is a different fighter afterwards.
 */
#include <cmath>
#include <string>

#include "match/CameraController.h"
#include "match/FighterRules.h"
#include "match/UIEndGame.h"
#include "match/UIGamePlay.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/system/Vibration.h"
#include "platform/ui/Text.h"
#include "scenes/MainScene.h"
#include "screens/match/MatchFixture.h"
#include "widgets/AnimatedButton.h"

namespace bumpfall {
namespace {

class MatchFlowTest : public MatchFixture {
protected:
    // Counts the end-of-match screens opened (each logs its rate-me line one frame later).
    int CountEndScreens(float seconds) {
        // Found by the start of the log line, so the rank that follows doesn't matter. Since that
        // line comes a frame after the opening, `seconds` must leave room for it.
        int opened = 0;
        const int id = Log::AddListener([&](LogKind, const std::string& text) {
            if (text.rfind("RateMeDialog rank", 0) == 0) {
                ++opened;
            }
        });
        StepSeconds(seconds);
        // The listener holds a reference to the local counter, so it has to go before this method
        // returns.
        Log::RemoveListener(id);
        return opened;
    }
};

TEST_F(MatchFlowTest, KnockOutCreditWindow) {
    enum class Hit { Player, Obstacle };
    // Hides the fixture's Step() inside this test, so frames are run through StepSeconds here.
    struct Step {
        Hit hit;
        float waitAfter;  // seconds
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        bool credited;
    };
    // The waits of 2.4 and 2.6 seconds lie on either side of the window's end. In the third case 4
    // seconds pass since the player's hit, yet the credit holds because the bounce at 2 seconds
    // started the window again.
    const Case cases[] = {
        {"within the window", {{Hit::Player, 2.4f}}, true},
        {"after the window", {{Hit::Player, 2.6f}}, false},
        {"an obstacle bounce restarts the window", {{Hit::Player, 2.0f}, {Hit::Obstacle, 2.0f}}, true},
        {"an obstacle alone credits nobody", {{Hit::Obstacle, 0.5f}}, false},
    };
    // One enemy for each case, as each case ends with a knock-out.
    StartMatch(4);
    FreezeFighters();
    GameObject* bumper = GameObject::FindWithTag("ObstacleBounce");
    ASSERT_NE(bumper, nullptr);
    int expectedKills = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnemyMovement& enemy = Enemy(0);
        for (const Step& step : c.steps) {
            Touch(enemy.gameObject(), step.hit == Hit::Player ? Player() : *bumper);
            StepSeconds(step.waitAfter);
        }
        // Read before the knock-out: with 4 enemies in play, 3 remain afterwards, and the alive
        // counter shows 4 because it includes the player.
        const std::size_t inPlay = Pool().listEnemyUsed.size();
        Touch(enemy.gameObject(), EliminationZone());
        EXPECT_EQ(Pool().listEnemyUsed.size(), inPlay - 1);
        EXPECT_FALSE(enemy.gameObject().activeSelf());
        // The running total goes 1, 1, 2, 2 through the cases; kills carry over because the match
        // isn't restarted.
        expectedKills += c.credited ? 1 : 0;
        EXPECT_EQ(scene->playerInfor->countKill, expectedKills);
        EXPECT_EQ(scene->uiManager->uiGamePlay->txtAlive->text, std::to_string(inPlay));
    }
    // Two credits in a 4-enemy match: the size is 0.75 and the view widened each time.
    EXPECT_FLOAT_EQ(scene->playerInfor->size, 0.75f);
    EXPECT_FLOAT_EQ(scene->cameraController->mainCamera->fieldOfView, KnockOutFieldOfView(0.75f, 4));
}

TEST_F(MatchFlowTest, PlayerKnockBackPushes) {
    struct Case {
        const char* name;
        bool hitterDashing;
        float playerWeight;
        float push;  // along the direction away from the hitter
    };
    // The push is the hitter's power less the player's weight: 5 - 3 = 2, with a dash 10 - 3 = 7,
    // and 5 - 6 = -1, which pulls the player towards the hitter.
    const Case cases[] = {
        {"plain hit", false, 3, 2},
        {"dashing hitter", true, 3, 7},
        {"weight above the power draws in", false, 6, -1},
    };
    StartMatch(4);
    FreezeFighters();
    ParkOtherEnemies();
    // The player alone is released; a kinematic body would not show the push in its velocity. The
    // enemy stays held where it is placed.
    scene->playerRigid->isKinematic = false;
    EnemyMovement& enemy = Enemy(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Player().transform().SetPosition(Vector3(0, 0.55f, 0));
        // The hitter stands on the +x side, so a push away from it gives a negative x velocity,
        // which the check below turns round.
        enemy.transform().SetPosition(Vector3(1.5f, 0.55f, 0));
        if (c.hitterDashing) {
            enemy.information->SkillActive();
        }
        scene->playerInfor->inertiaPower = c.playerWeight;
        Step(2);
        Touch(Player(), enemy.gameObject());
        StepSeconds(0.3f);
        const Vector3 v = scene->playerRigid->velocity();
        // Friction of the ground takes a little off between frames.
        EXPECT_NEAR(-v.x, c.push, 0.25f);
        StepSeconds(0.6f);  // the knock-back and any dash are over
        // Back to the usual weight, so that the next case starts from the same state.
        scene->playerInfor->inertiaPower = 3;
    }
}

// Unlike the player, who keeps the weight's deduction even against a dashing hitter, an enemy
// takes the full 10 while the hitter's dash lasts.
TEST_F(MatchFlowTest, EnemyKnockBackUsesTheDashingHitterFullPower) {
    StartMatch(4);
    FreezeFighters();
    ParkOtherEnemies();
    EnemyMovement& enemy = Enemy(0);
    enemy.rigid->isKinematic = false;
    enemy.transform().SetPosition(Vector3(0, 0.55f, 0));
    // The player stands behind the enemy on the z axis, so the push runs along +z.
    Player().transform().SetPosition(Vector3(0, 0.55f, -1.5f));
    Step(2);
    scene->playerInfor->SkillActive();
    Touch(enemy.gameObject(), Player());
    Step();
    EXPECT_NEAR(enemy.rigid->velocity().z, 10, 0.05f);
    // The dash ends while the knock-back runs on: the push is now the power less the weight.
    scene->playerInfor->activeSkill = false;
    // One frame is enough, because the knock-back works out its velocity anew as it runs. The
    // power of 10 stays as it was at the hit, while the deduction follows the hitter's present
    // dash flag.
    Step();
    EXPECT_NEAR(enemy.rigid->velocity().z, 10 - enemy.information->GetWeightPower(), 0.05f);
}

TEST_F(MatchFlowTest, FallCheckFiresOncePerFallAndNotAfterAWin) {
    StartMatch(4);
    FreezeFighters();
    // The record is static and may hold requests from before this point.
    Vibration::ResetRecord();
    scene->playerRigid->isKinematic = false;
    Player().transform().SetPosition(Vector3(40, -5, 0));  // over the elimination zone
    // The player stays below the arena for many frames of these 3 seconds, so a check that fired
    // repeatedly would count more than one screen.
    EXPECT_EQ(CountEndScreens(3), 1);
    EXPECT_EQ(Vibration::requestCount(), 1) << "the loss vibrates the device once";
    EXPECT_TRUE(scene->isGameOver);
    EXPECT_EQ(EndGame().Top(), 5);  // every enemy still in play, plus the player
    EXPECT_FALSE(Player().activeSelf());
}

TEST_F(MatchFlowTest, TheResultScreenShowsThePlaceAndContinuesToANewScene) {
    // The continue button loads a scene through SceneManager, which needs a builder for it. This
    // one drops the controller that BuildMainScene returns, so the fixture's `scene` still refers
    // to the old match after the load and must not be used then.
    SceneManager::RegisterScene(1, "Main", [] { BuildMainScene(); });
    StartMatch(4);
    FreezeFighters();
    scene->playerRigid->isKinematic = false;
    Player().transform().SetPosition(Vector3(40, -5, 0));
    StepSeconds(1);
    ASSERT_TRUE(EndGame().gameObject().activeInHierarchy());
    EXPECT_EQ(EndGame().txtTop->text, "Top 5");
    EXPECT_EQ(EndGame().txtKill->text, "Kill 0");

    // A marker that the builder doesn't create: it can vanish only if the old scene's objects were
    // really cleared.
    GameObject::Create("LeftFromTheMatch");
    EndGame().btnNextGame->onClick.Invoke();
    Step(2);
    EXPECT_EQ(GameObject::Find("LeftFromTheMatch"), nullptr) << "the main scene was loaded anew";
    EXPECT_EQ(GameObject::Find("UIEndGame"), nullptr) << "and opens with its result screen hidden";
}

TEST_F(MatchFlowTest, NoFallCheckOnceTheMatchIsWon) {
    StartMatch(4);
    FreezeFighters();
    // Set by hand with all four enemies still in play, so that the flag alone has to hold back the
    // fall check.
    scene->isWin = true;
    scene->playerRigid->isKinematic = false;
    Player().transform().SetPosition(Vector3(40, -5, 0));
    EXPECT_EQ(CountEndScreens(3), 0);
    EXPECT_FALSE(scene->isGameOver);
}

TEST_F(MatchFlowTest, WinNeedsAnEmptyArenaAndTheFighterShown) {
    StartMatch(4);
    Player().SetActive(false);  // as while the revive offer is up
    scene->gameManager->KillAllEnemy();
    // The arena is already empty during these frames; the hidden fighter is what holds back the
    // win.
    Step(3);
    EXPECT_FALSE(scene->isWin);

    Player().SetActive(true);
    Step();
    EXPECT_TRUE(scene->isWin);
    EXPECT_TRUE(EndGame().IsOpen());
    EXPECT_EQ(EndGame().Top(), 1);
    EXPECT_TRUE(Player().transform().GetChild(4)->gameObject().activeSelf());
    EXPECT_TRUE(scene->playerRigid->isKinematic);
}

TEST_F(MatchFlowTest, ALossStaysALossWhenTheLastEnemyLandsAfterThePlayersFall) {
    StartMatch(4);
    FreezeFighters();
    // KillEnemy takes the fighter out of the list, so index 0 is the next one on each pass.
    while (Pool().listEnemyUsed.size() > 1) {
        Pool().KillEnemy(&Enemy(0));
    }
    EnemyMovement& last = Enemy(0);
    last.information->isDead = true;  // already falling: no revive is offered
    scene->playerRigid->isKinematic = false;
    Player().transform().SetPosition(Vector3(40, -5, 0));
    // Bounded to 60 frames, one second, so a fall that goes unnoticed fails the assertion below
    // instead of looping forever.
    for (int i = 0; i < 60 && !scene->isGameOver; ++i) {
        Step();
    }
    ASSERT_TRUE(scene->isGameOver);
    ASSERT_TRUE(Player().activeSelf()) << "still falling towards the elimination zone";

    // Now the arena is empty and the player is still shown, which would be a win if the match
    // weren't already over.
    Touch(last.gameObject(), EliminationZone());  // the last enemy lands on the next frame
    EXPECT_EQ(CountEndScreens(4), 1);
    EXPECT_FALSE(scene->isWin);
    // The rank was settled at the fall: one enemy in play plus the player makes 2.
    EXPECT_EQ(EndGame().Top(), 2);
    EXPECT_EQ(PlayerPrefs::GetInt(UIEndGame::kCountGamePlayKey, 0), 1) << "one match counted";
}

TEST_F(MatchFlowTest, DemoIsRebuiltOnlyWithOneEnemyLeft) {
    Step();
    ASSERT_TRUE(scene->isDemo);
    ASSERT_EQ(Pool().listEnemyUsed.size(), 12u);
    while (Pool().listEnemyUsed.size() > 2) {
        Pool().KillEnemy(&Enemy(0));
    }
    FreezeFighters();
    StepSeconds(5.5f);  // past the check at 5 s
    // Two enemies are one too many for a rebuild, so the check has passed without effect.
    EXPECT_EQ(Pool().listEnemyUsed.size(), 2u);
    Pool().KillEnemy(&Enemy(0));
    StepSeconds(5);  // the check at 10 s
    EXPECT_EQ(Pool().listEnemyUsed.size(), 12u);
    // Counting the children as well shows that no fighters of the first demo were left under the
    // parent.
    EXPECT_EQ(scene->gameManager->enemyParent->transform().childCount(), 12);
}

TEST_F(MatchFlowTest, TooManyEnemiesPlaysWithThePool) {
    Step();
    int errors = 0;
    const int id =
        Log::AddListener([&](LogKind kind, const std::string&) { errors += kind == LogKind::Error; });
    scene->PlayGame(50);
    Log::RemoveListener(id);
    EXPECT_EQ(errors, 1);
    // The pool holds 34 enemies, so a request for 50 logs one error and puts all of them into
    // play.
    EXPECT_EQ(Pool().listEnemyUsed.size(), 34u);
    EXPECT_TRUE(Pool().listEnemyNotUse.empty());
}

TEST_F(MatchFlowTest, NobodyMovesInTheFirstSecond) {
    Step();
    // StartMatch would step past the first second, so the match is started directly here. The
    // waits of 0.9 and 0.2 seconds then fall on either side of its end.
    scene->PlayGame(12);
    const Vector3 start = Enemy(0).transform().position();
    StepSeconds(0.9f);
    EXPECT_FALSE(scene->isPlay);
    EXPECT_FALSE(scene->groundController->needScale);
    EXPECT_NEAR(Enemy(0).transform().position().x, start.x, 0.05f);
    EXPECT_NEAR(Enemy(0).transform().position().z, start.z, 0.05f);
    StepSeconds(0.2f);
    EXPECT_TRUE(scene->isPlay);
    EXPECT_TRUE(scene->groundController->needScale);
}

TEST_F(MatchFlowTest, SpaceFiresTheSkillOnceTheMeterIsFull) {
    StartMatch(4);
    Input& input = Input::Instance();
    auto pressSpace = [&] {
        input.InjectKey(Key::Space, true);
        input.Update();
        Step();
        // The release lets the next call count as a new press instead of a key held down.
        input.InjectKey(Key::Space, false);
        input.Update();
    };
    pressSpace();
    EXPECT_FALSE(scene->playerInfor->activeSkill);  // the meter is still charging
    UIGamePlay& hud = *scene->uiManager->uiGamePlay;
    while (!hud.IsFullPowerSkill()) {  // charge without letting the unsteered fighter run off
        hud.CountTimeToActiveSkill();
    }
    pressSpace();
    EXPECT_TRUE(scene->playerInfor->activeSkill);
}

}  // namespace
}  // namespace bumpfall
