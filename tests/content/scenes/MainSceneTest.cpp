/*
 * Checks the built main scene for the child positions, tags, components and counts that the match
 * relies on. MatchFixture supplies the scene, the player, the enemy pool and the time steps, while
 * MapLayouts supplies the figures that the maps are compared with. Most checks walk the transforms
 * by index, so the order of children is part of what is tested. The effects test also runs time
 * forward, to see the effects switch themselves off.
 */
#include "maps/MapLayout.h"

#include <vector>

#include "widgets/AutoTurnOffItSelf.h"

#include "match/Infomation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "screens/match/MatchFixture.h"

namespace bumpfall {
namespace {

using MainSceneTest = MatchFixture;

// What the match code relies on, map by map: the ground as the root's first child, bumpers that
// push like fighters, the falling sheet and the elimination zone, point groups in map order.
TEST_F(MainSceneTest, EveryMapIsBuiltAsTheMatchExpects) {
    GroundController& ground = *scene->groundController;
    const auto& layouts = MapLayouts();
    // The sizes are asserted before the loop, which uses one index for the layouts, the map list
    // and the children of MapGround.
    ASSERT_EQ(ground.Map.size(), layouts.size());
    ASSERT_EQ(ground.MapGround->transform().childCount(), static_cast<int>(layouts.size()));
    // Enemy groups sit under child 0 and player groups under child 1; inside both, the child index
    // is the map's index.
    Transform& enemyGroups = *ground.AllPoint->transform().GetChild(0);
    Transform& playerGroups = *ground.AllPoint->transform().GetChild(1);
    for (std::size_t i = 0; i < layouts.size(); ++i) {
        SCOPED_TRACE(layouts[i].name);
        Transform& root = ground.Map[i]->transform();
        EXPECT_EQ(&root, ground.MapGround->transform().GetChild(static_cast<int>(i)));
        GameObject& floor = root.GetChild(0)->gameObject();
        EXPECT_NE(floor.GetComponent<MeshCollider>(), nullptr);
        int bumpers = 0;
        for (int c = 0; c < floor.transform().childCount(); ++c) {
            GameObject& child = floor.transform().GetChild(c)->gameObject();
            // The floor may have other children too, so only the tagged ones are counted against
            // the layout's bumpers.
            if (child.CompareTag("ObstacleBounce")) {
                ++bumpers;
                ASSERT_NE(child.GetComponent<Infomation>(), nullptr);
                EXPECT_FLOAT_EQ(child.GetComponent<Infomation>()->GetAttackPower(), 5);
            }
        }
        EXPECT_EQ(bumpers, static_cast<int>(layouts[i].bumpers.size()));

        // These two are found by name, so their order under the root is free, unlike the floor's
        // place at child 0.
        Transform* sheet = root.Find("DeadSheet");
        Transform* zone = root.Find("EliminationZone");
        ASSERT_TRUE(sheet != nullptr && zone != nullptr);
        EXPECT_TRUE(sheet->gameObject().CompareTag("dead"));
        // As a trigger, the sheet lets a falling body through to the zone below it, which is solid
        // and stops it.
        EXPECT_TRUE(sheet->gameObject().GetComponent<BoxCollider>()->isTrigger);
        EXPECT_TRUE(zone->gameObject().CompareTag("destroyenemy"));
        EXPECT_FALSE(zone->gameObject().GetComponent<BoxCollider>()->isTrigger);

        EXPECT_EQ(enemyGroups.GetChild(static_cast<int>(i))->childCount(),
                  static_cast<int>(layouts[i].enemyPoints.size()));
        EXPECT_GE(playerGroups.GetChild(static_cast<int>(i))->childCount(), 3);
    }
}

// The knock-out effects and the scorer's cheer: each hides itself, but only once all its particles are gone.
TEST_F(MainSceneTest, OneShotEffectsHideThemselvesOnceTheyHavePlayed) {
    std::vector<GameObject*> effects;
    for (Transform* set : {scene->gameManager->deadEffect->transform().GetChild(0),
                           &Player().GetComponent<Infomation>()->funnyEffect->transform()}) {
        for (int i = 0; i < set->childCount(); ++i) {
            effects.push_back(&set->GetChild(i)->gameObject());
        }
    }
    // Makes sure that the loop below has something to check.
    ASSERT_GT(effects.size(), 8u);
    Player().SetActive(true);  // the cheer plays on the fighter, hidden in the lobby
    for (GameObject* effect : effects) {
        SCOPED_TRACE(effect->name);
        const AutoTurnOffItSelf* hide = effect->GetComponent<AutoTurnOffItSelf>();
        ASSERT_NE(hide, nullptr);
        // The true argument takes in inactive objects, which matters because the effect is still
        // switched off here.
        for (const ParticleSystem* particles : effect->GetComponentsInChildren<ParticleSystem>(true)) {
            // The slowest particle system sets the limit: with lifetimes of 0.5 and 1.2 seconds,
            // the effect must stay on for at least 1.2.
            EXPECT_GE(hide->timeAlive, particles->def().lifetime);
        }
        EXPECT_FALSE(effect->activeSelf());
        effect->SetActive(true);
        // The extra tenth of a second leaves room for the frame in which the time runs out.
        StepSeconds(hide->timeAlive + 0.1f);
        EXPECT_FALSE(effect->activeSelf());
    }
}

// The indices count as much as the names: a new child placed before the win marker or the name tag
// anchor would shift it and fail here.
TEST_F(MainSceneTest, FightersAreBuiltForTheDressing) {
    GameObject& player = Player();
    EXPECT_EQ(player.tag, "ballPlayer");
    EXPECT_EQ(player.transform().GetChild(4)->gameObject().name, "WinMarker");
    // The skin goes on the first renderer found depth first; its first five children are the anchors.
    const MeshRenderer* body = player.GetComponentInChildren<MeshRenderer>(true);
    ASSERT_NE(body, nullptr);
    EXPECT_GE(body->transform().childCount(), 5);
    Step();
    ASSERT_FALSE(Pool().listEnemyUsed.empty());
    GameObject& enemy = Enemy(0).gameObject();
    EXPECT_EQ(enemy.tag, "Enemy");
    EXPECT_EQ(enemy.transform().GetChild(2)->gameObject().name, "NameTagAnchor");
    // An enemy is either in use or waiting, so the two lists together give the pool's size. 34 is
    // also the least number of enemy points that the layout tests ask of a map.
    EXPECT_EQ(Pool().listEnemyUsed.size() + Pool().listEnemyNotUse.size(), 34u);
}

}  // namespace
}  // namespace bumpfall
