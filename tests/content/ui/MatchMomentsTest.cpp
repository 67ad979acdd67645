/*
 * Steps a match scene frame by frame and checks what the player sees around the fight: the turned
 * and shaken view, the knock-out callout, the win banner and its confetti. The framing tests share
 * a recipe: freeze the fighters, place them by hand, step three seconds so that the view settles,
 * then project world points through the main camera and compare them with the picture's edges,
 * with the dash button or with an earlier view. Screen size is global state, so the tests that
 * change it put the default back at their end.
 */
#include <cmath>
#include <vector>

#include "match/CameraController.h"
#include "match/CameraFraming.h"
#include "match/CameraShake.h"
#include "match/FighterRules.h"
#include "match/KnockOutCallout.h"
#include "match/PlayerBot.h"
#include "match/UIGamePlay.h"
#include "match/WinBanner.h"
#include "platform/core/Screen.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/match/MatchFixture.h"

namespace bumpfall {
namespace {

// The accessors look their object up through `scene` at each call instead of keeping a pointer, so
// they still reach the right object after a test has torn the scene down and set it up again.
class MatchMomentsTest : public MatchFixture {
protected:
    Camera& MainCamera() { return *scene->cameraController->mainCamera; }
    CameraShake& Shake() { return *scene->gameManager->cameraShake; }
    CameraFraming& Framing() { return *MainCamera().gameObject().GetComponent<CameraFraming>(); }
    KnockOutCallout& Callout() { return *scene->gameManager->knockOutCallout; }
    WinBanner& Banner() { return *EndGame().winBanner; }

    // Where every fighter is after `seconds` of a seeded 12-enemy match steered by the bot.
    std::vector<Vector3> PlayBotMatch(float seconds, bool shakeEveryFrame) {
        // Seeding comes before the first step and before the match starts, so that two runs draw
        // the same random numbers. Comparing their positions afterwards depends on it.
        Random::InitState(77);
        Step();
        Player().AddComponent<PlayerBot>();
        scene->PlayGame(12);
        // The match steps at 60 frames a second: 8 seconds make 480 passes.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (shakeEveryFrame) {
                // Kicked again before each step, so the shake does not die down in mid-match.
                Shake().Kick(1);
            }
            Step();
            // Both flags latch: one turned or shaken frame sets them and nothing here clears them,
            // so the caller resets them between two runs.
            turned = turned || !(MainCamera().viewTurn == Quaternion::identity);
            shaken = shaken || MainCamera().viewOffset.magnitude() > 0;
        }
        // The player comes first and the enemies follow in the pool's order, so index 0 in a
        // failure message is the player.
        std::vector<Vector3> where{Player().transform().position()};
        for (EnemyMovement* enemy : Pool().listEnemyUsed) {
            where.push_back(enemy->transform().position());
        }
        return where;
    }

    bool turned = false;
    bool shaken = false;
};

TEST_F(MatchMomentsTest, TheViewsTurnAndShakeLeaveTheMatchAsItWouldPlayWithoutThem) {
    const std::vector<Vector3> framedAndShaken = PlayBotMatch(8, true);
    // Without these two checks the comparison below could pass for a view that had never moved at
    // all.
    EXPECT_TRUE(turned);
    EXPECT_TRUE(shaken);

    // Rebuilding the scene by hand gives the second run a fresh start. GoogleTest's own TearDown
    // after the test then pairs with this SetUp.
    TearDown();
    SetUp();
    // Cut off from the camera, the two components leave the view alone in the second run. This has
    // to follow SetUp, which brings in the new scene.
    Framing().camera = nullptr;
    Shake().camera = nullptr;
    turned = shaken = false;
    const std::vector<Vector3> plain = PlayBotMatch(8, false);
    EXPECT_FALSE(turned || shaken);
    // The size check stops the test on a mismatch, which keeps the index below within both lists.
    ASSERT_EQ(framedAndShaken.size(), plain.size());
    for (std::size_t i = 0; i < plain.size(); ++i) {
        EXPECT_EQ(framedAndShaken[i], plain[i]) << "fighter " << i;
    }
}

TEST_F(MatchMomentsTest, ShakeMovesTheViewNotTheCameraAndDiesDown) {
    StartMatch(4);
    FreezeFighters();
    StepSeconds(1);
    scene->isGameOver = true;  // the follow view holds the camera still
    const Vector3 settled = MainCamera().transform().position();
    // Taken before the kick, as the picture to compare the shaken one with.
    const Vector3 onScreen = MainCamera().WorldToScreenPoint(Player().transform().position());
    Shake().Kick(1);
    Step(3);
    // The shake lives in viewOffset and not in the transform: code that reads the camera's
    // position sees no change, while projected points do move.
    EXPECT_EQ(MainCamera().transform().position(), settled);
    EXPECT_GT(MainCamera().viewOffset.magnitude(), 0.01f);
    EXPECT_NE(MainCamera().WorldToScreenPoint(Player().transform().position()), onScreen);
    StepSeconds(1);
    // Exactly zero, not merely small: a leftover offset would keep the picture displaced after the
    // shake.
    EXPECT_EQ(MainCamera().viewOffset, Vector3::zero);
}

TEST_F(MatchMomentsTest, BumpStrengthGrowsFromANudgeToAFullShakeForADash) {
    struct Case {
        float attackPower;
        float strength;
    };
    // The middle case gives 0.7, halfway between a nudge's 0.4 and a full 1. An attack power of 20
    // shows the cap at 1, and a power of 0 gives no shake instead of the nudge's 0.4.
    const Case cases[] = {{kBaseAttackPower, 0.4f}, {7.5f, 0.7f}, {kDashAttackPower, 1}, {20, 1}, {0, 0}};
    for (const Case& c : cases) {
        EXPECT_NEAR(CameraShake::BumpStrength(c.attackPower), c.strength, 1e-5f) << c.attackPower;
    }
}

// Rivals ahead and off to the right, beyond the picture's edge in a narrow portrait window.
TEST_F(MatchMomentsTest, FramingTurnsTowardsTheRivalsAheadAndKeepsTheCatInThePicture) {
    struct Shape {
        int width;
        int height;
        bool turns;  // at 9:21 the cat is nearly as wide as the picture: there is no room to turn
    };
    const Shape shapes[] = {
        {540, 960, true}, {450, 1000, true}, {1080, 2520, false}, {800, 900, true}, {1280, 720, true}};
    StartMatch(4);
    FreezeFighters();
    Player().transform().SetPosition(Vector3(0, 0.55f, 0));
    for (int i = 0; i < 4; ++i) {
        // The rivals stand at x 2.6, 3.0, 3.4 and 3.8, so the whole group is to the right of the
        // cat at x 0.
        Enemy(i).transform().SetPosition(Vector3(2.6f + 0.4f * static_cast<float>(i), 0.55f, 6));
    }
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
        Screen::SetSize(shape.width, shape.height);
        // One match serves all the shapes, so the view starts from where the last shape left it
        // and needs time to settle.
        StepSeconds(3);
        const Vector3 cat = MainCamera().WorldToViewportPoint(Player().transform().position());
        // Viewport coordinates run from 0 to 1 across the picture, so the cat's centre must keep a
        // tenth of it free at the left, the right and the bottom.
        EXPECT_GT(cat.x, 0.1f);
        EXPECT_LT(cat.x, 0.9f);
        EXPECT_GT(cat.y, 0.1f);
        if (!shape.turns) {
            // With no room to turn, a yaw of zero is accepted, but not one away from the rivals.
            EXPECT_GE(Framing().Yaw(), 0);
            continue;
        }
        EXPECT_GT(Framing().Yaw(), 0);
        const Vector3 rival = Enemy(0).transform().position();
        const float framed = MainCamera().WorldToViewportPoint(rival).x;
        const Quaternion turn = MainCamera().viewTurn;
        // Projecting the same rival again with the turn taken out isolates its effect: a smaller x
        // with the turn means that it drew the rival in from the right.
        MainCamera().viewTurn = Quaternion::identity;
        EXPECT_LT(framed, MainCamera().WorldToViewportPoint(rival).x);
        // Put back so that the next shape goes on from the view the framing had reached.
        MainCamera().viewTurn = turn;
    }
    Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
}

// The view looks up over the cat to the arena ahead, and back down to the cat when a rival closes in.
TEST_F(MatchMomentsTest, FramingLooksUpOnlyWhileNoRivalIsClose) {
    StartMatch(4);
    FreezeFighters();
    Player().transform().SetPosition(Vector3(0, 0.55f, 0));
    Player().transform().SetLocalScale(Vector3::one);  // small enough to show whole either way
    // The rivals line up at x 0, 0.5, 1 and 1.5, so the first is straight ahead of the cat and
    // exactly `distance` away.
    const auto placeRivals = [this](float distance) {
        for (int i = 0; i < 4; ++i) {
            Enemy(i).transform().SetPosition(Vector3(0.5f * static_cast<float>(i), 0.55f, distance));
        }
    };
    // The cat stays where it was put, so a change in this height comes from the view. Viewport y
    // grows upwards: the cat appears lower when the view looks up.
    const auto catHeight = [this] {
        StepSeconds(3);
        return MainCamera().WorldToViewportPoint(Player().transform().position()).y;
    };
    placeRivals(10);
    const float lookingAhead = catHeight();
    placeRivals(1.2f);
    const float closeIn = catHeight();
    EXPECT_GT(closeIn, lookingAhead + 0.03f);
    // Going back to the first distance must bring back the first view, so the close rivals leave
    // no lasting effect on it.
    placeRivals(10);
    EXPECT_NEAR(catHeight(), lookingAhead, 0.005f);
}

// A 12-enemy match's cat with rivals ahead on the left: the view turns left and looks up, which would put the
// cat under the dash button at the bottom right.
TEST_F(MatchMomentsTest, FramingKeepsTheCatWholeAndClearOfTheDashButton) {
    const Vector2 shapes[] = {{540, 960}, {450, 1000}, {1080, 2520}, {800, 900}};
    StartMatch(4);
    FreezeFighters();
    Player().transform().SetPosition(Vector3(0, 0.55f, 0));
    Player().transform().SetLocalScale(Vector3::one * 1.25f);  // a fresh cat in a 12-enemy match
    for (int i = 0; i < 4; ++i) {
        // The rivals stand at x -4 to -5.5, well to the left of the cat.
        Enemy(i).transform().SetPosition(Vector3(-4 - 0.5f * static_cast<float>(i), 0.55f, 9));
    }
    RectTransform& button =
        *scene->uiManager->uiGamePlay->btnSkill->gameObject().GetComponent<RectTransform>();
    for (const Vector2& shape : shapes) {
        SCOPED_TRACE(std::to_string(shape.x) + "x" + std::to_string(shape.y));
        Screen::SetSize(static_cast<int>(shape.x), static_cast<int>(shape.y));
        StepSeconds(3);
        // The corners are read straight after a change of screen size, so the layout is forced to
        // make them belong to this shape.
        button.ForceLayout();
        Vector3 corners[4];
        button.GetWorldCorners(corners);
        // The sample points form a circle upright in the world and spread along the camera's
        // right, 22.5 degrees apart: i = 0 is the cat's right side and i = 4 its top.
        const Vector3 right = MainCamera().transform().right();
        const Vector3 centre = Player().transform().position();
        for (int i = 0; i < 16; ++i) {
            const float a = 2 * Mathf::PI * static_cast<float>(i) / 16;
            const Vector3 out = right * std::cos(a) + Vector3::up * std::sin(a);
            // The radius 0.75 is 0.6 times the cat's scale of 1.25. The top edge of the picture is
            // not checked.
            const Vector3 edge = MainCamera().WorldToScreenPoint(centre + out * 0.75f);
            EXPECT_TRUE(edge.x >= 0 && edge.x <= shape.x && edge.y >= 0) << "outside the picture at " << i;
            // The body's heart; its rim may brush the button's corner.
            const Vector3 core = MainCamera().WorldToScreenPoint(centre + out * 0.45f);
            // Corner 0 serves as the bottom left and corner 2 as the top right. A point counts as
            // under the button only if it is strictly inside on both axes.
            EXPECT_FALSE(core.x > corners[0].x && core.x < corners[2].x && core.y > corners[0].y &&
                         core.y < corners[2].y)
                << "under the button at " << i;
        }
    }
    Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
}

// Rivals ahead off to one side pull the view round, and a sideways dash leaves the trailing camera off
// to the side: either way the cat stays whole, near the middle column and wholly clear of the dash button.
TEST_F(MatchMomentsTest, FramingKeepsTheCatNearTheMiddleAndWhollyClearOfTheDashButton) {
    struct Case {
        const char* what;
        float rivalsX;  // world x of the rivals ahead
        float dashX;    // how far the cat jumps sideways just before the look
    };
    // The last case adds a jump of 2 units to the right, so the cat moves while the camera has yet
    // to catch up.
    const Case cases[] = {{"rivals left", -4, 0}, {"rivals right", 4, 0}, {"trailing camera", 4, 2}};
    const Vector2 shapes[] = {{540, 960}, {450, 1000}, {1080, 2520}, {800, 900}, {1280, 720}};
    StartMatch(4);
    FreezeFighters();
    const float scale = 1.25f;  // a fresh cat in a 12-enemy match
    Player().transform().SetLocalScale(Vector3::one * scale);
    RectTransform& button =
        *scene->uiManager->uiGamePlay->btnSkill->gameObject().GetComponent<RectTransform>();
    for (const Case& c : cases) {
        for (const Vector2& shape : shapes) {
            SCOPED_TRACE(std::string(c.what) + " " + std::to_string(static_cast<int>(shape.x)) + "x" +
                         std::to_string(static_cast<int>(shape.y)));
            Screen::SetSize(static_cast<int>(shape.x), static_cast<int>(shape.y));
            // The trailing case leaves the cat at x 2, so each pass first puts it back in the
            // middle.
            Player().transform().SetPosition(Vector3(0, 0.55f, 0));
            for (int i = 0; i < 4; ++i) {
                Enemy(i).transform().SetPosition(Vector3(c.rivalsX + 0.5f * static_cast<float>(i), 0.55f, 9));
            }
            StepSeconds(3);
            if (c.dashX != 0) {
                Player().transform().SetPosition(Vector3(c.dashX, 0.55f, 0));
                // Three frames are about 0.05 s, long enough for the view to react but much
                // shorter than the three seconds it is given to settle.
                Step(3);
            }
            button.ForceLayout();
            Vector3 corners[4];
            button.GetWorldCorners(corners);
            const Vector3 centre = Player().transform().position();
            // The cat's centre may lie between 0.29 and 0.71 of the picture's width.
            EXPECT_NEAR(MainCamera().WorldToViewportPoint(centre).x, 0.5f, 0.21f);
            const Vector3 right = MainCamera().transform().right();
            for (int i = 0; i < 16; ++i) {
                const float a = 2 * Mathf::PI * static_cast<float>(i) / 16;
                const Vector3 out = right * std::cos(a) + Vector3::up * std::sin(a);
                const Vector3 edge = MainCamera().WorldToScreenPoint(centre + out * (0.6f * scale));
                EXPECT_TRUE(edge.x >= 0 && edge.x <= shape.x && edge.y >= 0)
                    << "outside the picture at " << i;
                // Here the full rim, 0.6 * 1.25 = 0.75 from the centre, must miss the button, not
                // just the 0.45 core of the previous test.
                EXPECT_FALSE(edge.x > corners[0].x && edge.x < corners[2].x && edge.y > corners[0].y &&
                             edge.y < corners[2].y)
                    << "under the button at " << i;
            }
        }
    }
    Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
}

// Wider than a 9:20 picture: no turn or look down can show all of it, so it stays centred and low.
TEST_F(MatchMomentsTest, ACatWiderThanThePictureStaysCentredAndLow) {
    StartMatch(4);
    FreezeFighters();
    Player().transform().SetPosition(Vector3(0, 0.55f, 0));
    // Twice the scale of a fresh cat: by the same measure the body's radius is 0.6 * 2.5 = 1.5.
    Player().transform().SetLocalScale(Vector3::one * 2.5f);
    for (int i = 0; i < 4; ++i) {
        Enemy(i).transform().SetPosition(Vector3(-4 - 0.5f * static_cast<float>(i), 0.55f, 9));
    }
    Screen::SetSize(450, 1000);
    StepSeconds(3);
    const Vector3 cat = MainCamera().WorldToViewportPoint(Player().transform().position());
    // The rivals far to the left must not pull the view round, which would push the cat off
    // centre.
    EXPECT_NEAR(cat.x, 0.5f, 0.02f);
    EXPECT_LT(cat.y, 0.45f);
    Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
}

TEST_F(MatchMomentsTest, TheAttractModesViewIsNotTurned) {
    Step(3);
    // No match was started, so the scene is still in its demo. If it were not, the check below
    // would say nothing about that mode.
    ASSERT_TRUE(scene->isDemo);
    EXPECT_EQ(MainCamera().viewTurn, Quaternion::identity);
}

TEST_F(MatchMomentsTest, CalloutOverThePlayersCatForItsKnockOutsOnly) {
    StartMatch(4);
    FreezeFighters();
    Touch(Enemy(0).gameObject(), EliminationZone());  // fell by itself: nobody scores
    Step();
    EXPECT_FALSE(Callout().IsShown());

    EnemyMovement& knocked = Enemy(0);
    // The player's touch comes before the elimination zone's, which is what credits this fall to
    // the player. The same enemy scored nothing above, where that touch was missing.
    Touch(knocked.gameObject(), Player());
    Touch(knocked.gameObject(), EliminationZone());
    Step();
    ASSERT_TRUE(Callout().IsShown());
    EXPECT_EQ(Callout().txtPlus->text, "+1");
    // The expected size is worked out with the growth rule itself, so a change to that rule does
    // not break this check.
    EXPECT_EQ(Callout().txtSize->text, KnockOutCallout::SizeText(GrowthForSize(0.5f, 4).scale));
    EXPECT_GT(Shake().Strength(), 0);
    // The extra 0.1 s steps clear of the moment when the callout ends.
    StepSeconds(KnockOutCallout::kShowSeconds + 0.1f);
    EXPECT_FALSE(Callout().IsShown());
}

TEST_F(MatchMomentsTest, SizeTextDropsTrailingZeros) {
    // Sizes are rounded to two decimals, 1.17647 to 1.18, then lose their closing zeros and, for a
    // whole number, the point as well.
    EXPECT_EQ(KnockOutCallout::SizeText(2.5f), "SIZE \u00d72.5");
    EXPECT_EQ(KnockOutCallout::SizeText(1.17647f), "SIZE \u00d71.18");
    EXPECT_EQ(KnockOutCallout::SizeText(2), "SIZE \u00d72");
}

TEST_F(MatchMomentsTest, TheBannerCutsTheWinningKnockOutsCalloutShort) {
    StartMatch(4);
    // Callout and banner are both shown directly, so no real knock-out or win is needed to make
    // them meet.
    Callout().Show(2);
    Step();
    ASSERT_TRUE(Callout().IsShown());
    Banner().Show(3);
    Step();
    EXPECT_TRUE(Banner().IsShown());
    EXPECT_FALSE(Callout().IsShown());
}

TEST_F(MatchMomentsTest, NoBannerForALoss) {
    StartMatch(4);
    // A first argument of 3 must bring up no banner, whereas 1 does in the next test.
    EndGame().SetActive(3, 0);
    Step();
    EXPECT_FALSE(Banner().IsShown());
}

TEST_F(MatchMomentsTest, BannerAndConfettiDuringTheWinnersPauseOnly) {
    StartMatch(4);
    EXPECT_FALSE(Banner().IsShown());
    EndGame().SetActive(1, 0);
    Step();
    EXPECT_TRUE(Banner().IsShown());
    bool confetti = false;
    // Stops 0.2 s short of the reward delay. The further 0.4 s below then ends 0.2 s after it, so
    // neither check sits on the boundary.
    for (int i = 0; i < static_cast<int>((UIEndGame::kWinRewardDelay - 0.2f) * 60); ++i) {
        Step();
        const Transform& cheers = Banner().celebration->transform();
        for (int c = 0; c < cheers.childCount(); ++c) {
            // Latches, because one active child in one frame is enough.
            confetti = confetti || cheers.GetChild(c)->gameObject().activeSelf();
        }
    }
    EXPECT_TRUE(confetti);
    EXPECT_TRUE(Banner().IsShown());
    StepSeconds(0.4f);
    EXPECT_FALSE(Banner().IsShown());
}

// Searches depth first: the effect's own particle system, then each child's subtree, stopping at
// the first confetti shape. An object without a particle system just passes the search on, and
// inactive children are searched too.
bool ThrowsConfetti(const Transform& effect) {
    const auto* system = effect.gameObject().GetComponent<ParticleSystem>();
    if (system != nullptr && system->def().shape == ParticleShape::Confetti) {
        return true;
    }
    for (int i = 0; i < effect.childCount(); ++i) {
        if (ThrowsConfetti(*effect.GetChild(i))) {
            return true;
        }
    }
    return false;
}

// The player's cat runs off the platform: its fall shows a splash, and no confetti anywhere.
TEST_F(MatchMomentsTest, APlayersFallThrowsNoConfetti) {
    StartMatch(4);
    FreezeFighters();
    // The player's body must be moved by physics again, or it would hang in the air instead of
    // falling.
    scene->playerRigid->isKinematic = false;
    Player().transform().SetPosition(Vector3(40, 1, 0));
    const Transform& falls = *scene->gameManager->deadEffect->transform().GetChild(0);
    const Transform& cheers = scene->playerInfor->funnyEffect->transform();
    bool splashed = false;
    // 150 frames are 2.5 s of falling.
    for (int frame = 0; frame < 150; ++frame) {
        Step();
        for (int i = 0; i < falls.childCount(); ++i) {
            const Transform& effect = *falls.GetChild(i);
            // Effects that are not switched on are skipped, so a confetti effect may exist here as
            // long as it stays inactive.
            if (effect.gameObject().activeSelf()) {
                splashed = true;
                EXPECT_FALSE(ThrowsConfetti(effect));
            }
        }
        for (int i = 0; i < cheers.childCount(); ++i) {
            EXPECT_FALSE(cheers.GetChild(i)->gameObject().activeSelf());
        }
    }
    // Without a splash the confetti checks in the loop would have had nothing to look at.
    EXPECT_TRUE(splashed);
}

}  // namespace
}  // namespace bumpfall
