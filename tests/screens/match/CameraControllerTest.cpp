/*
 * Checks where the match camera looks in its two modes: following the player during a match, and
 * watching one enemy after another in the demo that runs until a match is started. The tests
 * change the scene's state, step the simulation and compare camera positions or the watched
 * target. FreezeFighters keeps the fighters still, so a change can be put down to the camera
 * alone.
 */
#include "match/CameraController.h"

#include "platform/render/Camera.h"
#include "screens/match/MatchFixture.h"

namespace bumpfall {
namespace {

class CameraControllerTest : public MatchFixture {
protected:
    CameraController& Controller() { return *scene->cameraController; }
    Vector3 CameraPosition() { return Controller().mainCamera->transform().position(); }
};

TEST_F(CameraControllerTest, FollowViewHoldsWhileTheMatchIsOverAndOnTheSecondCamera) {
    StartMatch(4);
    FreezeFighters();
    StepSeconds(2);
    const Vector3 settled = CameraPosition();
    EXPECT_NEAR(Vector3::Distance(settled, Player().transform().position() + Controller().Offset()), 0,
                0.05f);

    scene->isGameOver = true;
    Player().transform().SetPosition(Player().transform().position() + Vector3(3, 0, 0));
    StepSeconds(1);
    EXPECT_EQ(CameraPosition(), settled);

    // The game-over hold is lifted and the second camera chosen with no step in between. A single
    // step in follow view would start the camera towards the moved player and spoil the comparison
    // with settled.
    scene->isGameOver = false;
    Controller().SwitchCamera(1);
    StepSeconds(1);
    EXPECT_EQ(CameraPosition(), settled);

    Controller().SwitchCamera(0);
    StepSeconds(2);
    EXPECT_NEAR(Vector3::Distance(CameraPosition(), Player().transform().position() + Controller().Offset()),
                0, 0.05f);
}

TEST_F(CameraControllerTest, DemoViewMovesOnWhenTheWatchedEnemyIsEliminated) {
    Step(2);
    ASSERT_TRUE(scene->isDemo);
    Transform* watched = Controller().DemoTarget();
    ASSERT_NE(watched, nullptr);
    EnemyMovement* enemy = watched->gameObject().GetComponent<EnemyMovement>();
    Pool().KillEnemy(enemy);
    Step(2);
    ASSERT_NE(Controller().DemoTarget(), nullptr);
    EXPECT_NE(Controller().DemoTarget(), watched);
    EXPECT_TRUE(Controller().DemoTarget()->gameObject().activeInHierarchy());
}

TEST_F(CameraControllerTest, DemoKeepsSwitchingEnemiesAfterAVisitToTheInventory) {
    Step(2);
    ASSERT_TRUE(scene->isDemo);
    scene->uiManager->OpenInventory();
    StepSeconds(1);
    scene->uiManager->CloseInventory();
    FreezeFighters();  // nobody is eliminated: only the 5-second switch can change the watched enemy
    const Transform* first = Controller().DemoTarget();
    bool switched = false;
    // 21 seconds leave room for four 5-second switches, so it is enough that one of them picks
    // another enemy.
    for (int second = 0; second < 21 && !switched; ++second) {
        StepSeconds(1);
        switched = Controller().DemoTarget() != first;
    }
    EXPECT_TRUE(switched);
}

}  // namespace
}  // namespace bumpfall
