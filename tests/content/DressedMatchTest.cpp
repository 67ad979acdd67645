/*
 * Starts a match in the full main scene and checks what the fighters wear by reading material
 * names and the objects attached to their bodies. The fixture brings up the persistent components
 * first, because the scene and the checks use the skin manager and the item catalogue. A body's
 * children are read by position: 0 is the face, 1 holds the nose and 2 the hat.
 */
#include <gtest/gtest.h>

#include <set>

#include "match/EnemyMovement.h"
#include "match/EnemyPool.h"
#include "match/GameManager.h"
#include "match/Infomation.h"
#include "match/SceneController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"
#include "progression/InventoryDataManager.h"
#include "progression/SkinManager.h"
#include "scenes/MainScene.h"
#include "services/progression/ProfileFixture.h"

namespace bumpfall {
namespace {

// The persistent components of a start-up, then the main scene, as the game runs them.
class DressedMatchTest : public ProfileFixture {
protected:
    SceneController& OpenMainScene() {
        // Set before Start, so that the components already find the tutorial done when they come
        // up.
        PlayerPrefs::SetString("guide", "guided");
        Start();
        // A fixed seed makes the random outfits the same on each run. It comes after Start, so
        // random draws made there do not shift them.
        Random::InitState(99);
        ConstructionScope scope;
        return BuildMainScene();
    }

    static MeshRenderer& Body(GameObject& fighter) {
        return *fighter.GetComponentInChildren<MeshRenderer>(true);
    }
    // Finds the item whose id ends the material's name, as "08" ends "Skin_08".
    static int ColourClass(const std::vector<InventoryDataItem>& items, const std::string& name) {
        for (const InventoryDataItem& item : items) {
            if (name.ends_with(item.id)) {
                return item.colorIntensity;
            }
        }
        // A missing item cannot pass unnoticed: if face and skin are both missing, the test
        // compares 1000 with -1000.
        return 1000;
    }
};

TEST_F(DressedMatchTest, EveryEnemyWearsARandomOutfitAndThePlayerTheirOwn) {
    SceneController& scene = OpenMainScene();
    // The player's outfit is chosen before the match starts, and the checks below expect exactly
    // these two items.
    SkinManager::Instance->SetUseItem(SkinType::Skin, "08", true, false);
    SkinManager::Instance->SetUseItem(SkinType::Hat, "55", true, false);
    engine->StepFrame(1.0f / 60);
    scene.PlayGame(12);
    for (int i = 0; i < 3; ++i) {
        engine->StepFrame(1.0f / 60);
    }

    GameObject& player = scene.playerInfor->gameObject();
    EXPECT_EQ(Body(player).sharedMaterial->name, "Skin_08");
    Transform& playerHat = *Body(player).transform().GetChild(2);
    ASSERT_EQ(playerHat.childCount(), 1);
    EXPECT_EQ(playerHat.GetChild(0)->gameObject().name, "Hat_55");

    const auto& enemies = scene.gameManager->enemyPool->listEnemyUsed;
    ASSERT_EQ(enemies.size(), 12u);
    std::set<std::string> looks;
    const InventoryDataManager& catalogue = *InventoryDataManager::Instance;
    for (EnemyMovement* enemy : enemies) {
        MeshRenderer& body = Body(enemy->gameObject());
        const std::string skin = body.sharedMaterial->name;
        const std::string face =
            body.transform().GetChild(0)->gameObject().GetComponent<MeshRenderer>()->sharedMaterial->name;
        ASSERT_TRUE(skin.starts_with("Skin_")) << skin;
        // Face and skin must be of opposite colour classes: a skin of 1 needs a face of -1, while
        // 0 goes with 0.
        EXPECT_EQ(ColourClass(catalogue.listItemFace, face), -ColourClass(catalogue.listItemSkin, skin));
        EXPECT_EQ(body.transform().GetChild(1)->childCount(), 1);  // every enemy has a nose
        looks.insert(skin + face);
    }
    // The set keeps equal outfits once, so at least six of the twelve enemies must differ in skin
    // or face.
    EXPECT_GE(looks.size(), 6u);  // outfits vary
}

}  // namespace
}  // namespace bumpfall
