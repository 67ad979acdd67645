/*
 * Plays a new player's shopping trip in a real window: earning coins from ads, buying a face,
 * renaming, picking a country, and finding it all again after a restart. Input goes through clicks
 * on the game's own buttons, apart from the name, which is put straight into its field. After a
 * click the test runs frames until a condition holds or a time limit passes, so it does not depend
 * on exact animation lengths. Checks read both the stored profile and what the screens show. The
 * data directory is the one thing carried across Restart, so UI pointers have to be fetched again
 * after it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "countries/CountryElementView.h"
#include "countries/CountryPanel.h"
#include "countries/CountryScrollController.h"
#include "countries/CountryScrollData.h"
#include "countries/CountryScrollView.h"
#include "dialogs/ChangeNameDialog.h"
#include "dialogs/MoreCoinDialog.h"
#include "dialogs/SettingDialog.h"
#include "inventory/InventoryCellView.h"
#include "inventory/InventoryCellViewElement.h"
#include "inventory/InventoryController.h"
#include "inventory/InventoryScrollController.h"
#include "inventory/InventoryScrollData.h"
#include "lobby/CoinUI.h"
#include "lobby/UILobby.h"
#include "lobby/UIManager.h"
#include "match/SceneController.h"
#include "platform/ads/TestAdNetwork.h"
#include "platform/ads/TestAdSettings.h"
#include "platform/core/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RecyclingListView.h"
#include "platform/ui/Text.h"
#include "progression/KeyGame.h"
#include "progression/SkinManager.h"
#include "progression/UserDataManager.h"
#include "scenes/MainScene.h"
#include "startup/LoadingScreen.h"
#include "support/GameWindow.h"
#include "support/TempDirectory.h"
#include "widgets/AnimatedButton.h"

namespace bumpfall {
namespace {

// The face the test buys: the cheapest locked item, at twice the free coins.
constexpr const char* kFace = "13";
// Typed in the rename and looked for again after the restart, in the profile and on the lobby's
// label.
constexpr const char* kName = "Whiskers";

// The lobby's screens in a real window on one data directory, with one-second test ads that close
// themselves; Restart plays a new launch of the program on it.
class EndToEndLobbyFlowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) {
            // The skip leaves SetUp at once and the test body is not run. TearDown still is, so
            // Close is then called on a window that was never opened.
            GTEST_SKIP() << "no display (./test.sh starts Xvfb)";
        }
        // The temporary stream is destroyed at the end of this statement, so the settings file is
        // complete on disk before the game opens and looks for it.
        std::ofstream(directory.Path() / TestAdSettings::kFileName)
            << "countdown=1\nauto_close=true\nnetwork=online\n";
        {
            // A short-lived engine serves only to write the preference. The block ends its life
            // before the game opens the same directory with an engine of its own.
            Engine device;
            PlayerPrefs::Open(directory.Path());
            PlayerPrefs::SetString(KeyGame::IS_GUIDED_KEY, "guided");
        }
        game.dataDirectory = directory.Path();
        game.frame = 1.0f / 30;
        ASSERT_TRUE(game.Open());
        ASSERT_TRUE(WaitForLobby());
    }

    void TearDown() override { game.Close(); }

    void Restart() {
        // Closing first ends the old run before the new one reads the directory. Every scene
        // object obtained earlier is gone after this.
        game.Close();
        ASSERT_TRUE(game.Open());
        ASSERT_TRUE(WaitForLobby());
    }

    // Through the loading screen into the lobby.
    bool WaitForLobby() {
        // The order matters: the second wait reads LoadingScreen::Instance without a null check,
        // and relies on the loading screen existing by the time the main scene has come in.
        return game.FramesUntil([] { return FindSceneController() != nullptr; }, 4) &&
               game.FramesUntil([] { return !LoadingScreen::Instance->gameObject().activeSelf(); }, 6);
    }

    // Looked up on each call and never cached, so it stays right after Restart has replaced the
    // scene.
    UIManager& Ui() const { return *FindSceneController()->uiManager; }
    UserData& Profile() const { return UserDataManager::Instance->userData; }

    // The visible cell of an item of the inventory list, scrolling the list to the end first.
    InventoryCellViewElement* ItemCell(const std::string& id) {
        RecyclingListView& list = *Ui().inventoryController->inventoryScrollController->myScroller;
        // The list keeps cells just for the part in view, so an item far down has none until it is
        // scrolled to. The frames that follow let the list fill in its cells at the new position.
        list.SetScrollPosition(list.ScrollSize());
        game.Frames(0.1f);
        for (ListCellView* cell : list.ActiveCells()) {
            // The list may hold other kinds of cells as well as rows of items, and an element of a
            // row may carry no data; both are passed over.
            if (auto* row = dynamic_cast<InventoryCellViewRow*>(cell)) {
                for (InventoryCellViewElement* element : row->cellViews) {
                    if (element->data != nullptr && element->data->itemData.id == id) {
                        return element;
                    }
                }
            }
        }
        // Null when the item has no cell in the last part of the list. A pointer that is found
        // should be fetched again after the list has changed, as the test does after buying.
        return nullptr;
    }

    test::TempDirectory directory;
    test::GameWindow game;
};

TEST_F(EndToEndLobbyFlowsTest, CoinsFromAdsBuyAFaceWornInTheLobbyAndEverythingIsKeptAfterARestart) {
    // Two rewarded ads of free coins.
    for (int coins : {500, 1000}) {
        game.Click(*Ui().coinUI->btnMoreCoin);
        ASSERT_TRUE(game.FramesUntil([&] { return Ui().moreCoinDialog->gameObject().activeSelf(); }, 1));
        game.Frames(0.2f);
        game.Click(*Ui().moreCoinDialog->btnShowReward);
        // The limit covers the one-second countdown of the test ad and its closing. The profile is
        // paid first and the counter on screen follows later, which is why the two are waited for
        // separately.
        ASSERT_TRUE(game.FramesUntil([&] { return Profile().Coin == coins; }, 5)) << coins;
        ASSERT_TRUE(game.FramesUntil([&] { return !Ui().moreCoinDialog->gameObject().activeSelf(); }, 1));
        // The coins fly to the counter, which then counts up to the total.
        const std::string total = std::to_string(coins);
        EXPECT_TRUE(game.FramesUntil([&] { return Ui().coinUI->txtTotalCoin->text == total; }, 5)) << coins;
    }

    // The inventory: the face tab, the locked face, bought for all the coins.
    game.Click(*Ui().uiLobby->btnInventory);
    InventoryController& inventory = *Ui().inventoryController;
    ASSERT_TRUE(game.FramesUntil([&] { return inventory.gameObject().activeSelf(); }, 1));
    game.Frames(0.3f);
    game.Click(*inventory.btnFace);
    game.Frames(0.3f);
    InventoryCellViewElement* face = ItemCell(kFace);
    ASSERT_NE(face, nullptr);
    // The purchase would prove nothing if the face were already owned.
    ASSERT_FALSE(face->data->isUnlocked);
    game.Click(*face->btnItem);
    ASSERT_TRUE(game.FramesUntil([&] { return inventory.btnBuyCoin->gameObject().activeSelf(); }, 1));
    game.Frames(0.3f);
    game.Screenshot(directory.Path(), "inventory_locked");
    game.Click(*inventory.btnBuyCoin);
    // Buying also puts the face on: the test never selects it separately. The price takes the
    // whole 1000, so the profile is left with exactly zero.
    ASSERT_TRUE(game.FramesUntil([&] { return Profile().UserGameData.faceIdUse == kFace; }, 1));
    EXPECT_EQ(Profile().Coin, 0);
    // The cell is looked up again, because the purchase may have refreshed the list and given the
    // old element other data.
    face = ItemCell(kFace);
    ASSERT_NE(face, nullptr);
    EXPECT_TRUE(face->data->isUnlocked && face->data->isCurrentUse);
    EXPECT_TRUE(game.FramesUntil([&] { return Ui().coinUI->txtTotalCoin->text == "0"; }, 2));
    game.Screenshot(directory.Path(), "inventory_bought");

    // Back in the lobby the preview wears it.
    game.Click(*inventory.btnBack);
    ASSERT_TRUE(game.FramesUntil([&] { return !inventory.gameObject().activeSelf(); }, 1));
    game.Frames(0.2f);  // the lobby is back and takes taps
    // The argument true lets the search include inactive objects. The first renderer found is the
    // body, and the face is drawn by the renderer on its first child.
    const auto* body = Ui().uiLobby->goPlayerPreview->GetComponentInChildren<MeshRenderer>(true);
    ASSERT_NE(body, nullptr);
    // Materials are compared by identity: the preview must use the very material the skin manager
    // hands out for this face.
    EXPECT_EQ(body->transform().GetChild(0)->gameObject().GetComponent<MeshRenderer>()->sharedMaterial,
              SkinManager::Instance->GetFaceMaterial(kFace));

    // The free rename.
    game.Click(*Ui().uiLobby->btnChangeName);
    ChangeNameDialog& rename = *Ui().changeNameDialog;
    ASSERT_TRUE(game.FramesUntil([&] { return rename.gameObject().activeSelf(); }, 1));
    game.Frames(0.2f);
    rename.inputFieldName->SetText(kName);
    game.Click(*rename.btnChangeName);
    ASSERT_TRUE(game.FramesUntil([&] { return !rename.gameObject().activeSelf(); }, 2));
    EXPECT_EQ(Ui().uiLobby->txtName->text, kName);

    // A country from the picker, through the settings.
    game.Click(*Ui().uiLobby->btnSetting);
    ASSERT_TRUE(game.FramesUntil([&] { return Ui().settingDialog->gameObject().activeSelf(); }, 1));
    game.Frames(0.2f);
    game.Click(*Ui().settingDialog->btnCountry);
    CountryPanel& picker = *Ui().countryPanel;
    ASSERT_TRUE(game.FramesUntil([&] { return picker.gameObject().activeSelf(); }, 1));
    game.Frames(0.6f);  // the grid has settled and takes taps
    std::string country;
    for (ListCellView* cell : picker.countryScrollController->myScroller->ActiveCells()) {
        for (CountryElementView* element : static_cast<CountryScrollView*>(cell)->listCountryElementView) {
            // Takes the first visible country that differs from the present one, since choosing
            // the same would change nothing to be observed. The loops are not broken off; the test
            // for an empty string is what keeps it to one click.
            if (country.empty() && element->countryScrollData != nullptr &&
                element->countryScrollData->countryCode != Profile().CountryCode) {
                country = element->countryScrollData->countryCode;
                game.Click(*element->btnSelect);
            }
        }
    }
    ASSERT_FALSE(country.empty());
    ASSERT_TRUE(game.FramesUntil([&] { return Profile().CountryCode == country; }, 1));
    game.Click(*picker.btnClose);
    ASSERT_TRUE(game.FramesUntil([&] { return !picker.gameObject().activeSelf(); }, 2));

    // From here on nothing but the files in the directory can supply the values, so the checks
    // below prove that each change was written. The country is kept in a string of its own and
    // outlives the scene it was read from.
    Restart();
    EXPECT_EQ(Profile().Coin, 0);
    EXPECT_EQ(Profile().Username, kName);
    EXPECT_EQ(Profile().CountryCode, country);
    EXPECT_EQ(Profile().UserGameData.faceIdUse, kFace);
    EXPECT_EQ(Ui().uiLobby->txtName->text, kName);
    game.Click(*Ui().uiLobby->btnInventory);
    ASSERT_TRUE(game.FramesUntil([&] { return Ui().inventoryController->gameObject().activeSelf(); }, 1));
    game.Frames(0.3f);
    game.Click(*Ui().inventoryController->btnFace);
    game.Frames(0.3f);
    face = ItemCell(kFace);
    ASSERT_NE(face, nullptr);
    // Ownership and use are checked on the item as well, since the profile's worn face alone does
    // not show that it was stored as unlocked.
    EXPECT_TRUE(face->data->isUnlocked && face->data->isCurrentUse);
}

}  // namespace
}  // namespace bumpfall
