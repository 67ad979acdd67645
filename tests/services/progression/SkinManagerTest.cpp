/*
 * Checks item ownership, unlocking, dressing a fighter and random enemy outfits against the
 * managers that the fixture's Start brings up. A second Start within a test reads back what was
 * saved, and the managers are then fetched again through Instance. For enemy outfits, Draw sets
 * the item rate, seeds the random generator and counts array indices with IndexOf, while ClassOf
 * supplies the class numbers for pairing faces with skins. The tests then compare those counts
 * with the expected shares.
 */
#include "progression/SkinManager.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "looks/FighterModel.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/TweenSystem.h"
#include "progression/InventoryDataManager.h"
#include "progression/Pet.h"
#include "services/progression/ProfileFixture.h"

namespace bumpfall {
namespace {

using SkinManagerTest = ProfileFixture;

InventoryDataItem Item(SkinType type, const char* id, SkinRarity rarity, int gold, int ads) {
    InventoryDataItem item;
    item.type = type;
    item.id = id;
    item.skinRarity = rarity;
    item.priceGold = gold;
    item.priceAds = ads;
    return item;
}

TEST(InventoryOwnership, RarityPricesAndTheTwoGiftsDecide) {
    using S = SkinType;
    using R = SkinRarity;
    struct Case {
        InventoryDataItem item;
        std::vector<std::string> unlocked;
        bool owned;
    };
    // The Rare and Epic rows are owned whatever they cost. A Legendary item needs its exact id in
    // the unlocked list ("9" and "090" do not stand for "09"), or both prices at zero, or to be
    // one of the gifts, hat 55 and pet 07. A gift depends on slot and id together, so face 55 and
    // hat 07 stay locked.
    const Case cases[] = {
        {Item(S::Skin, "03", R::Rare, 500, 0), {}, true},
        {Item(S::Scarf, "04", R::Epic, 900, 3), {}, true},
        {Item(S::Skin, "09", R::Legendary, 500, 0), {}, false},
        {Item(S::Skin, "09", R::Legendary, 500, 0), {"9", "090"}, false},
        {Item(S::Skin, "09", R::Legendary, 500, 0), {"01", "09"}, true},
        {Item(S::Nose, "06", R::Legendary, 0, 0), {}, true},
        {Item(S::Nose, "06", R::Legendary, 0, 2), {}, false},
        {Item(S::Hat, "55", R::Legendary, 3000, 8), {}, true},
        {Item(S::Pet, "07", R::Legendary, 4000, 10), {}, true},
        {Item(S::Face, "55", R::Legendary, 3000, 8), {}, false},
        {Item(S::Hat, "07", R::Legendary, 3000, 8), {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item.id + " of slot " + std::to_string(static_cast<int>(c.item.type)));
        EXPECT_EQ(InventoryDataManager::IsOwned(c.item, c.unlocked), c.owned);
    }
}

TEST_F(SkinManagerTest, UnlockingPutsTheItemOnSavesItAndMovesItToOwned) {
    Start();
    InventoryDataManager& inventory = *InventoryDataManager::Instance;
    std::vector<InventoryDataItem> owned, locked;
    inventory.GetListSkin(owned, locked, SkinType::Hat);
    ASSERT_FALSE(locked.empty());
    // Copied because the locked list is filled again further down, while the id is needed until
    // the end.
    const std::string id = locked.front().id;
    const size_t ownedBefore = owned.size();

    SkinManager::Instance->UnlockItem(SkinType::Hat, id, true);
    EXPECT_EQ(inventory.listOwned[static_cast<size_t>(SkinType::Hat)].size(), ownedBefore + 1);
    EXPECT_EQ(SkinManager::Instance->GetPlayerSkin().hat->name, "Hat_" + id);

    // The checks above could pass on memory alone; after this restart the worn hat and the owned
    // list have to come from the saved profile.
    Start();
    EXPECT_EQ(UserDataManager::Instance->userData.UserGameData.hatIdUse, id);
    EXPECT_EQ(SkinManager::Instance->GetPlayerSkin().hat->name, "Hat_" + id);
    InventoryDataManager::Instance->GetListSkin(owned, locked, SkinType::Hat);
    // The vector still held the first call's items, so this also demands that GetListSkin replaces
    // its output. Appending would give 2 * ownedBefore + 1.
    EXPECT_EQ(owned.size(), ownedBefore + 1);
}

TEST_F(SkinManagerTest, UnknownIdsFallBackToTheFirstAsset) {
    Start();
    SkinManager& skins = *SkinManager::Instance;
    // A known id comes first, to show that the fallback below is not simply the answer to each
    // lookup.
    EXPECT_EQ(skins.GetHat("55")->name, "Hat_55");
    EXPECT_EQ(skins.GetHat("99"), skins.arrayHat.front());
    EXPECT_EQ(skins.GetSkinMaterial("from-a-newer-version"), skins.arraySkinMat.front());
    UserDataManager::Instance->userData.UserGameData.petIdUse = "42";
    // The profile was edited directly, so the player's outfit has to be rebuilt before it can show
    // the unknown pet id.
    skins.UpdatePlayerSkin();
    EXPECT_EQ(skins.GetPlayerSkin().pet, skins.arrayPet.front());
}

TEST_F(SkinManagerTest, DressingReplacesTheWornObjectsAndStartsThePet) {
    Start();
    engine->AddSystem<TweenSystem>();
    SkinManager& skins = *SkinManager::Instance;
    GameObject* model = FighterModel::Build(nullptr);
    // The body's children are found by index: 0 is the face, 1 the nose, 2 the hat, 3 the scarf
    // and 4 the pet. Reordering them in the model breaks the checks below.
    Transform& body = model->transform().GetChild(0)->gameObject().transform();
    Skin outfit(skins.GetFaceMaterial("11"), skins.GetSkinMaterial("10"), skins.GetNose("04"),
                skins.GetHat("55"), skins.GetScarf("13"), skins.GetPet("07"));
    skins.ApplyCharacterSkin(model->transform(), outfit);
    skins.ApplyCharacterSkin(model->transform(), outfit);  // dressing again leaves one of each
    // Children are counted a frame after dressing, so the test does not demand that replaced
    // objects vanish within the call itself.
    engine->StepFrame(1.0f / 60);

    EXPECT_EQ(body.gameObject().GetComponent<MeshRenderer>()->sharedMaterial, outfit.skinMat);
    EXPECT_EQ(body.GetChild(0)->gameObject().GetComponent<MeshRenderer>()->sharedMaterial, outfit.faceMat);
    const char* expected[] = {"Nose_04", "Hat_55", "Scarf_13", "Pet_07"};
    for (int anchor = 1; anchor <= 4; ++anchor) {
        Transform& slot = *body.GetChild(anchor);
        // Asserted, not just expected, because the next line reads child 0.
        ASSERT_EQ(slot.childCount(), 1) << expected[anchor - 1];
        EXPECT_EQ(slot.GetChild(0)->gameObject().name, expected[anchor - 1]);
    }
    Transform& pet = *body.GetChild(4)->GetChild(0);
    ASSERT_NE(pet.gameObject().GetComponent<Pet>(), nullptr);
    EXPECT_GT(pet.gameObject().GetComponent<Pet>()->goldFactor, 0);
    const Vector3 start = pet.localPosition();
    bool moved = false;
    // 240 frames make four seconds of hovering. The range checks alone would also pass for a pet
    // that never moves, which is why moved is tracked as well.
    for (int i = 0; i < 240; ++i) {
        engine->StepFrame(1.0f / 60);
        const Vector3 now = pet.localPosition();
        moved = moved || now.x != start.x;
        // Within the hover range, with room for the easing's overshoot.
        EXPECT_LE(std::abs(now.x - start.x), 0.008f * 1.5f);
        EXPECT_LE(std::abs(now.y - start.y), 0.002f * 1.5f);
        EXPECT_LE(std::abs(now.z - start.z), 0.005f * 1.5f);
    }
    EXPECT_TRUE(moved);

    // The materials are reused, so only the four worn objects change.
    skins.ApplyCharacterSkin(model->transform(),
                             Skin(outfit.faceMat, outfit.skinMat, skins.GetNose("00"), skins.GetHat("00"),
                                  skins.GetScarf("00"), skins.GetPet("00")));
    engine->StepFrame(1.0f / 60);
    EXPECT_EQ(body.GetChild(2)->childCount(), 0);  // hat "00" is no hat
    EXPECT_EQ(body.GetChild(4)->childCount(), 0);
    EXPECT_EQ(body.GetChild(1)->childCount(), 1);  // nose "00" is the plain nose
}

// Draws many enemy outfits and counts what came out of each slot's array.
struct Draws {
    // Keys are indices into the matching template array, or -1 for a template that is not in it.
    // An index that was not drawn has no entry, so at(0) throws instead of returning zero.
    std::map<int, int> hats, pets, noses, scarves;
    bool facesMatch = true;
};

// Compares pointers, not names, so an equal copy of a template would count as not found.
int IndexOf(const std::vector<std::shared_ptr<const Prefab>>& array,
            const std::shared_ptr<const Prefab>& item) {
    for (size_t i = 0; i < array.size(); ++i) {
        if (array[i] == item) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int ClassOf(const std::vector<InventoryDataItem>& items, const std::string& assetName) {
    for (const InventoryDataItem& item : items) {
        if (assetName.size() >= item.id.size() && assetName.ends_with(item.id)) {
            return item.colorIntensity;
        }
    }
    // Not found. Since the caller looks for opposite classes, two failed lookups give 1000 against
    // -1000 and cannot pass as a pair.
    return 1000;
}

Draws Draw(int rate, int count) {
    SkinManager& skins = *SkinManager::Instance;
    const InventoryDataManager& inventory = *InventoryDataManager::Instance;
    skins.enemyItemRate = rate;
    // The fixed seed makes the counts repeat from run to run, so the tolerances in the tests
    // cannot fail by chance now and then.
    Random::InitState(77);
    Draws out;
    for (int i = 0; i < count; ++i) {
        const Skin skin = skins.GetRandomEnemySkin();
        ++out.hats[IndexOf(skins.arrayHat, skin.hat)];
        ++out.pets[IndexOf(skins.arrayPet, skin.pet)];
        ++out.noses[IndexOf(skins.arrayNose, skin.nose)];
        ++out.scarves[IndexOf(skins.arrayScarf, skin.scarf)];
        const int skinClass = ClassOf(inventory.listItemSkin, skin.skinMat->name);
        // A face fits when its class is the negative of the skin's: skin class 2 needs face class
        // -2. One mismatch keeps the flag false for the rest of the draws.
        out.facesMatch = out.facesMatch && ClassOf(inventory.listItemFace, skin.faceMat->name) == -skinClass;
    }
    return out;
}

TEST_F(SkinManagerTest, EnemyOutfitsFollowTheItemRateAndPairFacesWithSkins) {
    Start();
    const SkinManager& skins = *SkinManager::Instance;
    // The figures below rest on ten hats: index 0 means no hat, which leaves nine real ones.
    ASSERT_EQ(skins.arrayHat.size(), 10u);
    constexpr int kDraws = 4000;

    const Draws none = Draw(0, kDraws);
    EXPECT_EQ(none.hats.at(0), kDraws);
    EXPECT_EQ(none.pets.at(0), kDraws);
    EXPECT_EQ(none.noses.size(), skins.arrayNose.size());  // nose and scarf still range over everything
    EXPECT_EQ(none.scarves.size(), skins.arrayScarf.size());
    EXPECT_TRUE(none.facesMatch);

    const Draws all = Draw(100, kDraws);
    EXPECT_EQ(all.hats.count(0), 0u);
    int lowerHalf = 0;
    for (const auto& [index, n] : all.hats) {
        lowerHalf += index < 5 ? n : 0;
    }
    // An even draw over indices 1 to 9 would put 4 / 9, about 44 %, below index 5, so 70 % shows
    // that the lower indices are favoured.
    EXPECT_NEAR(lowerHalf / static_cast<double>(kDraws), 0.70, 0.05);
    EXPECT_EQ(all.hats.size(), 9u);
    EXPECT_NEAR(1 - all.pets.at(0) / static_cast<double>(kDraws), 0.33, 0.05);  // 100 / 3 = 33 %
    EXPECT_TRUE(all.facesMatch);

    const Draws some = Draw(10, kDraws);
    EXPECT_NEAR(1 - some.hats.at(0) / static_cast<double>(kDraws), 0.10, 0.025);
    // Pets come at a third of the hat rate, here about 3 %.
    EXPECT_NEAR(1 - some.pets.at(0) / static_cast<double>(kDraws), 0.03, 0.015);
}

TEST_F(SkinManagerTest, ASinglePetTemplateIsAllEnemiesGet) {
    Start();
    SkinManager& skins = *SkinManager::Instance;
    skins.arrayPet.resize(1);
    // With only index 0 left there is no real pet to pick, so even a rate of 100 must yield the
    // first template without reading past the array.
    EXPECT_EQ(Draw(100, 200).pets.at(0), 200);
}

}  // namespace
}  // namespace bumpfall
