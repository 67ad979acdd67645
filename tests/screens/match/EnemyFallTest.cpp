#include <cmath>

#include "match/ArenaRules.h"
#include "platform/navigation/NavMeshSurface.h"
#include "screens/match/MatchFixture.h"

namespace bumpfall {
namespace {

// The ring map at its final size with one enemy over the centre of its hole.
class EnemyFallTest : public MatchFixture {
protected:
    static constexpr int kHaloMap = 3;
    static constexpr float kHoleRadius = 1.5f;     // world units at the final size, a little more
    static constexpr float kFighterRadius = 0.5f;  // at scale 1

    void SetUp() override {
        MatchFixture::SetUp();
        PlayerPrefs::SetInt(GroundController::kLastMapPlayKey, kHaloMap - 1);
        StartMatch(4);
        ASSERT_EQ(scene->indexMap, kHaloMap);
        FreezeFighters();
        ParkOtherEnemies();
        GroundController& ground = *scene->groundController;
        ground.needScale = false;
        const Vector3 final(kMapFinalScale, 1, kMapFinalScale);
        ground.CurrentMap()->transform().SetLocalScale(final);
        ground.AllPoint->transform().SetLocalScale(final);
        ground.navMeshSurface->BuildNavMesh();
    }

    // Brings the first enemy, grown by `knockOuts` and alive, to the centre of the hole at the height
    // it stands at on the ground, as when it rolls in.
    EnemyMovement& DropIntoTheHole(int knockOuts) {
        EnemyMovement& enemy = Enemy(0);
        for (int i = 0; i < knockOuts; ++i) {
            enemy.information->size += 0.25f;
            enemy.information->UpdateInformation(enemy.information->size);
        }
        StepSeconds(0.6f);                  // grown
        enemy.information->isDead = false;  // parked outside the final size, it was marked dead
        enemy.transform().SetPosition(Vector3(0, kFighterRadius * enemy.transform().localScale().x, 0));
        enemy.rigid->SetVelocity(Vector3::zero);
        enemy.rigid->isKinematic = false;
        return enemy;
    }

    static float DistanceFromCentre(const EnemyMovement& enemy) {
        const Vector3 p = enemy.transform().position();
        return std::sqrt(p.x * p.x + p.z * p.z);
    }
};

TEST_F(EnemyFallTest, AFighterWiderThanTheHoleRestsAcrossItAndPlaysOn) {
    struct Case {
        int knockOuts;
        float scale;
    };
    // Both sink well into the hole before its rim holds them.
    for (const Case& c : {Case{2, 3.25f}, Case{3, 4.0f}}) {
        SCOPED_TRACE(c.scale);
        TearDown();
        SetUp();
        EnemyMovement& enemy = DropIntoTheHole(c.knockOuts);
        ASSERT_FLOAT_EQ(enemy.transform().localScale().x, c.scale);
        Step();
        EXPECT_TRUE(enemy.information->isDead) << "over the dead sheet, it counts as falling at first";

        StepSeconds(1.5f);
        EXPECT_FALSE(enemy.information->isDead) << "the rim of the hole holds it up";
        EXPECT_GT(enemy.transform().position().y, 0) << "it rests above the ground's top";

        // Wider than the hole, and no longer dead: it drives out of it (and may then fall off the
        // edge like any other fighter).
        for (int i = 0; i < 180 && DistanceFromCentre(enemy) < kHoleRadius; ++i) {
            Step();
        }
        EXPECT_GT(DistanceFromCentre(enemy), kHoleRadius);
        EXPECT_FALSE(enemy.information->isDead);
    }
}

TEST_F(EnemyFallTest, AFighterHeldUpOverTheOuterEdgeStaysDead) {
    EnemyMovement& enemy = DropIntoTheHole(2);
    // The ring ends 3.9 world units out at the final size; the grown enemy's radius is 1.6, so its
    // inner side lies over the ground and its outer side over nothing.
    enemy.transform().SetPosition(Vector3(4.3f, 2, 0));
    enemy.rigid->useGravity = false;  // kept at its height, as by a fighter below it
    Step();
    ASSERT_TRUE(enemy.information->isDead) << "over the dead sheet";
    StepSeconds(1.5f);  // past the held-up check
    EXPECT_TRUE(enemy.information->isDead);
}

TEST_F(EnemyFallTest, AFighterThatFitsThroughTheHoleFallsAndLeaves) {
    EnemyMovement& enemy = DropIntoTheHole(0);
    StepSeconds(3);
    EXPECT_TRUE(enemy.information->isDead);
    EXPECT_FALSE(enemy.gameObject().activeSelf()) << "eliminated below the platform";
    EXPECT_EQ(Pool().listEnemyUsed.size(), 3u);
}

}  // namespace
}  // namespace bumpfall
