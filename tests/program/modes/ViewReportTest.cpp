#include "modes/ViewReport.h"

#include "screens/match/MatchFixture.h"

namespace bumpfall {
namespace {

class ViewReportTest : public MatchFixture {
protected:
    // Steps the match, sampling the report once a frame as the bot runs do.
    void Sample(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            Step();
            now += kFrame;
            report.Sample(*scene, now);
        }
    }
    // Sends the enemy over the edge, where it falls.
    static void PushOff(EnemyMovement& enemy) {
        enemy.rigid->isKinematic = false;
        enemy.transform().SetPosition(Vector3(40, 1, 0));
    }

    ViewReport report;
    float now = 0;
};

TEST_F(ViewReportTest, AFallCountsAsUnbouncedOnlyWithNoBounceInTheLastTwoAndAHalfSeconds) {
    StartMatch(4);
    FreezeFighters();
    ParkOtherEnemies();
    EnemyMovement& bumpedJustBefore = Enemy(1);
    EnemyMovement& bumpedLongBefore = Enemy(2);
    EnemyMovement& neverBumped = Enemy(3);
    Touch(bumpedJustBefore.gameObject(), Player());
    Sample(0.1f);
    PushOff(bumpedJustBefore);
    Touch(bumpedLongBefore.gameObject(), Player());
    Sample(ViewReport::kBounceWindow + 0.5f);
    PushOff(bumpedLongBefore);
    PushOff(neverBumped);
    Sample(2);
    EXPECT_EQ(report.Falls(), 3);
    EXPECT_EQ(report.Unbounced(), 2);
}

TEST_F(ViewReportTest, CountsTheRivalsInFrontOfTheCameraAndInsideThePicture) {
    StartMatch(4);
    FreezeFighters();
    Player().transform().SetPosition(Vector3(0, 0.55f, 0));
    Enemy(0).transform().SetPosition(Vector3(0, 0.55f, 3));     // ahead
    Enemy(1).transform().SetPosition(Vector3(0.5f, 0.55f, 6));  // further ahead
    Enemy(2).transform().SetPosition(Vector3(0, 0.55f, -7));    // behind the camera
    Enemy(3).transform().SetPosition(Vector3(8, 0.55f, 0));     // off to the side
    Sample(1);
    EXPECT_EQ(report.MedianRivalsOnScreen(), 2);
    EXPECT_FLOAT_EQ(report.ShareWithoutRival(), 0);
}

}  // namespace
}  // namespace bumpfall
