/*
 * Checks the stocked items against the assets that the game looks up by item id. The tests call
 * Start first, because the managers are then read through their Instance pointers. From there they
 * go from data to look: ids must lead to assets named after them, skin classes need a partner
 * among the faces, and instantiated pets must differ in their bonuses.
 */
#include "items/ItemCatalogue.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/core/GameObject.h"
#include "progression/InventoryDataManager.h"
#include "progression/Pet.h"
#include "progression/SkinManager.h"
#include "services/progression/ProfileFixture.h"

namespace bumpfall {
namespace {

using ItemCatalogueTest = ProfileFixture;

TEST_F(ItemCatalogueTest, EverySlotIsStockedAndEveryItemHasItsLook) {
    Start();
    const InventoryDataManager& inventory = *InventoryDataManager::Instance;
    const SkinManager& skins = *SkinManager::Instance;
    struct Slot {
        SkinType type;
        size_t atLeast;
        const char* prefix;
        const char* mustHave;
    };
    // The counts are lower bounds, so a slot can gain items without a change here.
    const Slot slots[] = {{SkinType::Skin, 12, "Skin_", "00"},   {SkinType::Face, 12, "Face_", "00"},
                          {SkinType::Nose, 8, "Nose_", "00"},    {SkinType::Hat, 10, "Hat_", "55"},
                          {SkinType::Scarf, 25, "Scarf_", "00"}, {SkinType::Pet, 6, "Pet_", "07"}};
    std::set<SkinRarity> rarities;
    int lockedWithBothPrices = 0;
    for (const Slot& slot : slots) {
        const auto& items = inventory.ListItem(slot.type);
        SCOPED_TRACE(slot.prefix);
        EXPECT_GE(items.size(), slot.atLeast);
        EXPECT_EQ(items.front().id, "00");  // every slot's default comes first
        std::set<std::string> ids;
        bool found = false;
        for (const InventoryDataItem& item : items) {
            EXPECT_EQ(item.type, slot.type);
            // insert reports whether the id was new. The set starts afresh for each slot, so two
            // slots may both use 00.
            EXPECT_TRUE(ids.insert(item.id).second) << "duplicate id " << item.id;
            found = found || item.id == slot.mustHave;
            rarities.insert(item.skinRarity);
            // The condition adds 0 or 1, which counts the legendary items that have both a gold
            // and an ad price.
            lockedWithBothPrices +=
                item.skinRarity == SkinRarity::Legendary && item.priceGold > 0 && item.priceAds > 0;
            std::string name;
            // The six slots have separate lookups but share one naming rule: the asset found for
            // pet 07 must be called Pet_07.
            switch (slot.type) {
                case SkinType::Skin:
                    name = skins.GetSkinMaterial(item.id)->name;
                    break;
                case SkinType::Face:
                    name = skins.GetFaceMaterial(item.id)->name;
                    break;
                case SkinType::Nose:
                    name = skins.GetNose(item.id)->name;
                    break;
                case SkinType::Hat:
                    name = skins.GetHat(item.id)->name;
                    break;
                case SkinType::Scarf:
                    name = skins.GetScarf(item.id)->name;
                    break;
                case SkinType::Pet:
                    name = skins.GetPet(item.id)->name;
                    break;
            }
            EXPECT_EQ(name, slot.prefix + item.id);
        }
        EXPECT_TRUE(found) << slot.mustHave;
    }
    // Both totals run over all slots together, so a single slot need not offer all four rarities.
    EXPECT_EQ(rarities.size(), 4u);
    EXPECT_GE(lockedWithBothPrices, 10);
}

TEST_F(ItemCatalogueTest, EverySkinClassHasAMatchingFace) {
    Start();
    const InventoryDataManager& inventory = *InventoryDataManager::Instance;
    std::set<int> faceClasses;
    for (const InventoryDataItem& face : inventory.listItemFace) {
        faceClasses.insert(face.colorIntensity);
    }
    for (const InventoryDataItem& skin : inventory.listItemSkin) {
        // A skin and its face carry opposite numbers: a skin of class 3 needs a face of -3.
        // Several faces may share a class, since the set keeps one of each.
        EXPECT_EQ(faceClasses.count(-skin.colorIntensity), 1u) << "skin " << skin.id;
    }
}

TEST_F(ItemCatalogueTest, PetsGiveDifferentBonuses) {
    Start();
    GameObject* holder = GameObject::Create("holder");
    std::set<std::vector<int>> bonuses;
    const SkinManager& skins = *SkinManager::Instance;
    // Entry 0 is exempt from the bonus rules, which is why the final count is one less than the
    // array's size.
    for (size_t i = 1; i < skins.arrayPet.size(); ++i) {
        GameObject* pet = skins.arrayPet[i]->Instantiate(holder->transform());
        ASSERT_NE(pet, nullptr);
        const Pet* bonus = pet->GetComponent<Pet>();
        ASSERT_NE(bonus, nullptr);
        const std::vector<int> values{bonus->attackFactor, bonus->weightFactor, bonus->manaFactor,
                                      bonus->goldFactor};
        EXPECT_NE(values, std::vector<int>(4, 0));
        // Pets count as equal only if all four factors agree. The set drops such repeats, so one
        // shared combination makes the count too small.
        bonuses.insert(values);
    }
    EXPECT_EQ(bonuses.size(), skins.arrayPet.size() - 1);
}

}  // namespace
}  // namespace bumpfall
