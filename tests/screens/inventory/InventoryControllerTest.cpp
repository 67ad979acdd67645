/*
 * Plays the inventory screen inside the main scene: the list's layout, trying items on, and
 * unlocking them with coins or ads. Restart builds the engine, the persistent objects and the ad
 * network before it loads the scene; a test then opens the screen on a tab and taps items through
 * a cell of its own. Items flow from the lists of InventoryDataManager into the entries of the
 * scroll list, and what the player wears or buys goes into the stored profile, which the next
 * Restart reads back. The cell belongs to the current engine, so SetUpCell has to follow each
 * Restart before Tap is used.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dialogs/MoreCoinDialog.h"
#include "inventory/InventoryCellViewElement.h"
#include "inventory/InventoryController.h"
#include "inventory/InventoryScrollController.h"
#include "lobby/UIManager.h"
#include "match/PlayerName.h"
#include "match/SceneController.h"
#include "platform/ads/TestAdNetwork.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Screen.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/storage/DataDirectory.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Animator.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progression/InventoryDataManager.h"
#include "progression/KeyGame.h"
#include "progression/SkinManager.h"
#include "progression/UserDataManager.h"
#include "scenes/MainScene.h"
#include "scenes/PersistentObjects.h"
#include "support/TempDirectory.h"
#include "ui/UiKit.h"
#include "widgets/AnimatedButton.h"
#include "widgets/ToastUIScript.h"

namespace bumpfall {
namespace {

constexpr float kFrame = 1.0f / 60;
constexpr float kSheetAroundList = 220;  // canvas units of the sheet above and below its list: the tabs

// The persistent objects, the toast, the test ad network and the main scene, headless, on a store of
// their own. Restart plays a new launch of the program on the same store.
class InventoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = std::make_unique<Engine>();
        PlayerPrefs::Open(directory.Path());
        // The first engine serves only this write; Restart replaces it, and the main scene then
        // finds the key already stored.
        PlayerPrefs::SetString(KeyGame::IS_GUIDED_KEY, "guided");
        Restart();
    }

    void TearDown() override {
        // The screen size is static and one test changes it, so it is put back for the tests that
        // follow.
        Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
        engine.reset();
    }

    void Restart() {
        // The old engine must be gone before the next is constructed. References into its scene,
        // such as a kept InventoryController, end with it.
        engine.reset();
        engine = std::make_unique<Engine>();
        // Both point at the test's own directory before the persistent objects are built, so the
        // managers load what the launch before had stored.
        DataDirectory::Set(directory.Path());
        PlayerPrefs::Open(directory.Path());
        engine->AddSystem<TweenSystem>();
        UiKit::CreateToast();
        BuildPersistentObjects();
        // Ads play half a second; the player closes them (Watch) or leaves early (Skip).
        TestAdNetwork& network = TestAdNetwork::GetInstance();
        network.settings.network = true;
        network.settings.Apply("countdown=0.5");
        network.ApplySettings();
        RegisterGameScenes();
        // The accessors below start from the scene controller, so none of the screen's helpers may
        // be used before this scene is loaded.
        SceneManager::LoadScene(kMainSceneIndex);
        Step(1);
    }

    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            engine->StepFrame(kFrame);
        }
    }
    // Rounds to the nearest frame: 0.2 s is 12 frames, and the added half keeps a quotient of
    // 11.999 from being cut to 11.
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds / kFrame + 0.5f)); }

    // Looks the objects up on each call, so that the helpers built on it reach the current scene
    // after a Restart.
    UIManager& Ui() const { return *FindSceneController()->uiManager; }
    InventoryController& Inventory() const { return *Ui().inventoryController; }
    InventoryScrollController& Scroll() const { return *Inventory().inventoryScrollController; }
    UserData& Profile() const { return UserDataManager::Instance->userData; }
    SkinManager& Skins() const { return *SkinManager::Instance; }
    std::string Toast() const { return ToastUIScript::Instance->txtContent->text; }

    InventoryController& Open(SkinType tab = SkinType::Skin) {
        Ui().OpenInventory();
        // Gives the opening 12 frames before the tab is pressed.
        StepSeconds(0.2f);
        Inventory().CheckPressTab(tab);
        return Inventory();
    }

    // The list entry of an item of the current slot, or null.
    InventoryScrollElementData* Entry(const std::string& id) const {
        // Goes through the owned and the claimable rows alike; headers and footers fail the cast,
        // and empty places in a row are skipped. The result points into the list's own data, so
        // look the entry up again after anything that may rebuild the list, such as a tab change
        // or a purchase.
        for (auto& entry : Scroll()._data) {
            if (auto* row = dynamic_cast<InventoryScrollRowData*>(entry.get())) {
                for (auto& place : row->cellDatas) {
                    if (place && place->itemData.id == id) {
                        return &*place;
                    }
                }
            }
        }
        return nullptr;
    }

    // Taps an item the way its cell does.
    void Tap(const std::string& id) {
        InventoryScrollElementData* entry = Entry(id);
        // A failed ASSERT leaves Tap only; the test itself goes on.
        ASSERT_NE(entry, nullptr) << id;
        // The cell stands outside the list and is handed the entry directly, so an item can be
        // tapped without scrolling to it.
        cell->SetData(entry);
        cell->OnClick();
        Step(2);
    }

    // Plays a rewarded ad from the ads button; watched to the end, or closed at once.
    void BuyByAd(bool watch) {
        Inventory().btnBuyAds->onClick.Invoke();
        // 0.7 s outlasts the countdown of 0.5 s, so closing the ad then counts as watched; after
        // 0.1 s it counts as cancelled. The longer wait after closing leaves time for the result
        // to reach the screen and its toast.
        StepSeconds(watch ? 0.7f : 0.1f);
        TestAdNetwork::GetInstance().CloseAd();
        StepSeconds(2.5f);
    }

    void SetUpCell() {
        GameObject* object = GameObject::Create("Cell");
        object->SetActive(false);  // the animator enters its first state once it has its controller
        cell = object->AddComponent<InventoryCellViewElement>();
        cell->animLock = object->AddComponent<Animator>();
        // A second tap on a locked item plays the Shake state of this controller.
        cell->animLock->controller = UiKit::ShakeController();
        object->SetActive(true);
    }

    test::TempDirectory directory;
    std::unique_ptr<Engine> engine;
    InventoryCellViewElement* cell = nullptr;
};

// Makes a hat the list files as owned (free, Common) or as still to claim (100 gold or one ad,
// Legendary). The id is padded to two digits, so 7 becomes "07". The index has to lie between 0
// and 99: with a third digit the unsigned 2 - size would wrap to a huge count.
InventoryDataItem Hat(int index, bool locked) {
    InventoryDataItem item;
    item.type = SkinType::Hat;
    item.id = std::to_string(index);
    item.id.insert(0, 2 - item.id.size(), '0');
    item.skinRarity = locked ? SkinRarity::Legendary : SkinRarity::Common;
    item.priceGold = locked ? 100 : 0;
    item.priceAds = locked ? 1 : 0;
    return item;
}

TEST_F(InventoryTest, TheListHoldsBothSectionsFourItemsToARow) {
    struct Case {
        int owned;
        int claim;
        const char* layout;     // H header, R row, F footer
        const char* lastOwned;  // places taken in the owned section's last row
    };
    // Five owned hats make rows of 4 and 1, so the last one reads "1000". With nothing to claim
    // the second section still has its header and footer, hence "HF" at the end. Nine to claim
    // need three rows, 4 + 4 + 1.
    const Case cases[] = {
        {5, 0, "HRRFHF", "1000"},
        {4, 3, "HRFHRF", "1111"},
        {1, 9, "HRFHRRRF", "1000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        // A reference, so the manager's own list is replaced before the screen opens and builds
        // its entries from it.
        std::vector<InventoryDataItem>& hats = InventoryDataManager::Instance->listItemHat;
        hats.clear();
        for (int i = 0; i < c.owned + c.claim; ++i) {
            hats.push_back(Hat(i, i >= c.owned));
        }
        Open(SkinType::Hat);
        std::string layout;
        std::string lastOwned;
        std::vector<int> sizes;
        for (size_t i = 0; i < Scroll()._data.size(); ++i) {
            InventoryScrollData* entry = Scroll()._data[i].get();
            sizes.push_back(
                static_cast<int>(Scroll().GetCellViewSize(*Scroll().myScroller, static_cast<int>(i))));
            if (auto* header = dynamic_cast<HeaderInventoryScrollData*>(entry)) {
                layout += 'H';
                // The letter has just been added, so a length of 1 means the very first header,
                // which is the owned one.
                EXPECT_EQ(header->type,
                          layout.size() == 1 ? InventoryHeaderType::Owned : InventoryHeaderType::Claim);
            } else if (dynamic_cast<FooterInventoryScrollData*>(entry) != nullptr) {
                layout += 'F';
            } else {
                // Casting to a reference throws std::bad_cast for an entry of any other kind,
                // which fails the test instead of passing unnoticed.
                auto& row = dynamic_cast<InventoryScrollRowData&>(*entry);
                layout += 'R';
                // The owned section comes first and ends with a footer, so a row belongs to it as
                // long as no F has been written.
                const bool inOwned = layout.find('F') == std::string::npos;
                if (inOwned) {
                    // Started afresh for each owned row, so that after the loop it describes the
                    // last one.
                    lastOwned.clear();
                }
                for (size_t k = 0; k < row.cellDatas.size(); ++k) {
                    const auto& place = row.cellDatas[k];
                    if (inOwned) {
                        lastOwned += place ? '1' : '0';
                    }
                    if (place) {
                        // rowIndex counts all entries of the list, headers and footers included:
                        // the first row has index 1, not 0.
                        EXPECT_EQ(place->rowIndex, static_cast<int>(i));
                        EXPECT_EQ(place->itemIndexInRow, static_cast<int>(k));
                        EXPECT_EQ(place->isUnlocked, inOwned);
                        // Only the worn default is marked.
                        EXPECT_EQ(place->isCurrentUse, place->itemData.id == "00");
                        EXPECT_EQ(place->isSelected, place->itemData.id == "00");
                    }
                }
            }
        }
        EXPECT_EQ(layout, c.layout);
        EXPECT_EQ(lastOwned, c.lastOwned);
        // Each case owns at least one hat, so entry 0 is a header, entry 1 a row and the last
        // entry a footer.
        EXPECT_EQ(sizes[0], 90);
        EXPECT_EQ(sizes[1], 230);
        EXPECT_EQ(sizes.back(), 50);
        // Closed between cases, so that the next Open starts from the new hats.
        Ui().CloseInventory();
        Step(1);
    }
}

// The list shows the header and at least two whole rows on every screen; on tall screens the sheet keeps
// its share of the height (840 of the reference 1920), so that the cat above it keeps its room.
TEST_F(InventoryTest, TheListShowsTwoWholeRowsOnEveryScreen) {
    struct Case {
        int width;
        int height;
        bool sheetAtItsShare;
    };
    const Case cases[] = {{800, 900, false}, {540, 960, true}, {450, 1000, true}, {1080, 2520, true}};
    std::vector<InventoryDataItem>& hats = InventoryDataManager::Instance->listItemHat;
    hats.clear();
    // Sixteen owned hats make four rows, so the list always has more to show than the two rows
    // asked for.
    for (int i = 0; i < 16; ++i) {
        hats.push_back(Hat(i, false));
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Screen::SetSize(c.width, c.height);
        Open(SkinType::Hat);
        // Two frames for the layout to take on the new screen size before the heights are read.
        Step(2);
        const float screen = Inventory().GetComponent<RectTransform>()->rect().height;
        const float list = Scroll().myScroller->GetComponent<RectTransform>()->rect().height;
        const float rows =
            (list - InventoryScrollController::kHeaderSize) / InventoryScrollController::kRowSize;
        EXPECT_GE(rows, 2.0f) << "list " << list << " of " << screen;
        if (c.sheetAtItsShare) {
            // At a height of 1920 the sheet takes 840 and its list 840 - 220 = 620. Less the
            // header of 90, that leaves 530, or about 2.3 rows of 230.
            EXPECT_NEAR(list + kSheetAroundList, screen * 840 / 1920, 0.5f);
        }
        RectTransform& preview =
            *Inventory().transform().Find("PreviewArea")->gameObject().GetComponent<RectTransform>();
        // Brings the layout up to date, so that the height read next belongs to this screen size.
        preview.ForceLayout();
        EXPECT_GE(preview.rect().height, 200) << "room for the cat";
        Inventory().btnBack->onClick.Invoke();
        // Lets the screen close before the next size is set.
        StepSeconds(0.5f);
    }
}

TEST_F(InventoryTest, BuyingForCoinsNeedsTheWholePrice) {
    struct Case {
        const char* name;
        int coinsShort;
        bool bought;
    };
    // On one store: the failed purchase leaves the item to buy for the next case.
    const Case cases[] = {{"one coin short", 1, false}, {"exactly the price", 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        SetUpCell();
        const InventoryDataItem crown = InventoryDataManager::Instance->listItemHat[7];
        ASSERT_EQ(crown.id, "07");
        // The last argument replaces the balance and is not added to it: the second case begins
        // with the price less one coin still in the store, is set to the full price, and ends at
        // exactly 0.
        UserDataManager::Instance->UpdateUserData(std::nullopt, {}, {}, crown.priceGold - c.coinsShort);
        InventoryController& inventory = Open(SkinType::Hat);
        Tap("07");
        ASSERT_TRUE(inventory.btnBuyCoin->gameObject().activeSelf());
        EXPECT_EQ(inventory.txtCoin->text, std::to_string(crown.priceGold));
        inventory.btnBuyCoin->onClick.Invoke();
        Step(1);
        // Looked up after the click, so the flags are those of the list as it stands now.
        const InventoryScrollElementData* entry = Entry("07");
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->isUnlocked, c.bought);
        if (c.bought) {
            EXPECT_EQ(Profile().Coin, 0);
            EXPECT_EQ(Profile().UserGameData.hatIdUse, "07");
            EXPECT_TRUE(entry->isSelected && entry->isCurrentUse);
            EXPECT_EQ(Toast(), "Unlocked !!!");
            EXPECT_FALSE(inventory.btnBuyCoin->gameObject().activeSelf());
            EXPECT_EQ(inventory.SkinPreview().hat, Skins().GetHat("07"));
        } else {
            // The refused purchase takes no coins and leaves the buy button up, so the player can
            // try again once there are enough.
            EXPECT_EQ(Profile().Coin, crown.priceGold - 1);
            EXPECT_EQ(Profile().UserGameData.hatIdUse, "00");
            EXPECT_EQ(Toast(), "Not enough gold!");
            EXPECT_TRUE(Ui().moreCoinDialog->gameObject().activeSelf());
            EXPECT_TRUE(inventory.btnBuyCoin->gameObject().activeSelf());
        }
    }
}

TEST_F(InventoryTest, WatchedAdsCountAcrossARestartUntilThePriceIsReached) {
    SetUpCell();
    InventoryController& inventory = Open(SkinType::Face);
    Tap("13");
    ASSERT_EQ(inventory.txtAds->text, "0/3");
    // The count is kept per item, under a key made of the slot's prefix and the item's id.
    EXPECT_EQ(inventory.GetKeyAmountAdsWatched(), "FACE_ADS_KEY13");
    EXPECT_EQ(inventory.GetCurrentItemName(), "Face_13");
    BuyByAd(false);
    EXPECT_EQ(Toast(), "Cancel!!!");
    // An ad closed early adds nothing, so the count stays at 0 of 3.
    EXPECT_EQ(inventory.txtAds->text, "0/3");
    BuyByAd(true);
    // The toast names what is left: 3 - 1 = 2.
    EXPECT_EQ(Toast(), "Watch 2 more ads to unlock!");
    EXPECT_EQ(inventory.txtAds->text, "1/3");

    // This ends the scene that the reference above belongs to, so from here on the test calls
    // Inventory() afresh.
    Restart();
    SetUpCell();
    Open(SkinType::Face);
    Tap("13");
    EXPECT_EQ(Inventory().txtAds->text, "1/3");
    BuyByAd(true);
    EXPECT_EQ(Toast(), "Watch 1 more ads to unlock!");
    EXPECT_EQ(Inventory().txtAds->text, "2/3");
    BuyByAd(true);
    EXPECT_EQ(Toast(), "Unlocked !!!");
    EXPECT_EQ(Profile().UserGameData.faceIdUse, "13");
    EXPECT_TRUE(Entry("13")->isUnlocked);
    EXPECT_FALSE(Inventory().btnBuyAds->gameObject().activeSelf());
    // Unlocking does not clear the counter; it stays at the full price of 3.
    EXPECT_EQ(PlayerPrefs::GetInt("FACE_ADS_KEY13"), 3);
}

TEST_F(InventoryTest, OwnedItemsAreWornAtOnceAndLockedOnesOnlyTried) {
    SetUpCell();
    InventoryController& inventory = Open();
    // Nothing has been tapped yet, so there is no current item to name.
    EXPECT_EQ(inventory.GetCurrentItemName(), "");
    inventory.CheckPressTab(SkinType::Hat);
    const InventoryDataItem& crown = InventoryDataManager::Instance->listItemHat[7];

    // A locked item: on the preview only, with both unlock buttons and its rarity.
    Tap("07");
    EXPECT_EQ(inventory.SkinPreview().hat, Skins().GetHat("07"));
    EXPECT_EQ(Profile().UserGameData.hatIdUse, "00");
    EXPECT_TRUE(inventory.btnBuyCoin->gameObject().activeSelf());
    EXPECT_TRUE(inventory.btnBuyAds->gameObject().activeSelf());
    EXPECT_EQ(inventory.txtAds->text, "0/" + std::to_string(crown.priceAds));
    // The marks are indexed by the number of the rarity, and only the one that matches the item
    // may be lit.
    for (int rarity = 0; rarity < 4; ++rarity) {
        EXPECT_EQ(inventory.listMarkRarelity[static_cast<size_t>(rarity)]->activeSelf(),
                  rarity == static_cast<int>(SkinRarity::Legendary));
    }
    // A second tap only shakes the lock.
    inventory.SetActiveButtonBuy(false, false);
    Tap("07");
    EXPECT_EQ(cell->animLock->GetCurrentStateName(), "Shake");
    EXPECT_FALSE(inventory.btnBuyCoin->gameObject().activeSelf());

    // The current tab again changes nothing; another tab puts the player's outfit back.
    inventory.SetActiveButtonBuy(true, true);
    inventory.CheckPressTab(SkinType::Hat);
    EXPECT_EQ(inventory.SkinPreview().hat, Skins().GetHat("07"));
    EXPECT_TRUE(inventory.btnBuyCoin->gameObject().activeSelf());
    inventory.CheckPressTab(SkinType::Scarf);
    // The hat that was only tried on is dropped from the preview, which shows the stored outfit
    // again.
    EXPECT_EQ(inventory.SkinPreview().hat, Skins().GetPlayerSkin().hat);
    EXPECT_FALSE(inventory.btnBuyCoin->gameObject().activeSelf());

    // An owned item is worn at once, and stays on after the screen closes.
    inventory.CheckPressTab(SkinType::Hat);
    Tap("55");
    EXPECT_EQ(Profile().UserGameData.hatIdUse, "55");
    EXPECT_TRUE(Entry("55")->isCurrentUse);
    // The mark moves with the worn item: the former default loses it when "55" gets it.
    EXPECT_FALSE(Entry("00")->isCurrentUse);
    EXPECT_FALSE(inventory.btnBuyCoin->gameObject().activeSelf());
    Ui().CloseInventory();
    EXPECT_EQ(Skins().GetPlayerSkin().hat, Skins().GetHat("55"));
    Restart();
    // Read by a newly built manager, so the choice must have reached the store and not just
    // memory.
    EXPECT_EQ(Profile().UserGameData.hatIdUse, "55");
}

TEST_F(InventoryTest, PetBonusShowsOnThePetTabForAPreviewWithAPet) {
    SetUpCell();
    InventoryController& inventory = Open(SkinType::Pet);
    StepSeconds(0.1f);
    EXPECT_FALSE(inventory.goInfor->activeSelf()) << "the default pet slot is empty";
    Tap("07");
    // The panel is checked only after a few frames, here and after each change of tab, to give it
    // time to follow the preview.
    StepSeconds(0.1f);
    ASSERT_TRUE(inventory.goInfor->activeSelf());
    // The whole text is compared, colour tags and line breaks included, so a change to the order
    // or wording of the bonuses has to be made here as well.
    EXPECT_EQ(inventory.txtInfor->text,
              "<color=#00FF00>-10%</color> Power Reload Speed\n<color=#00FF00>+10%</color> Attack Power\n"
              "<color=#00FF00>+5%</color> Weight\n<color=#00FF00>+25%</color> Gold Earn");
    inventory.CheckPressTab(SkinType::Hat);
    StepSeconds(0.1f);
    EXPECT_FALSE(inventory.goInfor->activeSelf()) << "worn, but not on the pet tab";
}

}  // namespace
}  // namespace bumpfall
