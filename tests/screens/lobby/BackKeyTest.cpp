/*
 * Presses the Escape key on a headless phone lobby and checks which screens it closes and which it
 * leaves alone. The tests open a screen through its button, its manager or its container, let
 * frames pass so that it is really up, call Back, and then read the active flags of the scene. The
 * scene controller's isDemo, isPlay and isGuide flags show that the key did not start, end or
 * advance a match. State is shared through the fixture's current scene and through singletons such
 * as the update dialog, so references are fetched after a scene has been loaded, and screens that
 * Back leaves open are hidden by hand.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "ads/AdsManager.h"
#include "countries/CountryPanel.h"
#include "dialogs/ChangeNameDialog.h"
#include "dialogs/EULADialog.h"
#include "dialogs/InAppUpdateDialog.h"
#include "dialogs/MoreCoinDialog.h"
#include "dialogs/RateMeDialog.h"
#include "dialogs/SettingDialog.h"
#include "inventory/InventoryController.h"
#include "leaderboard/LeaderboardPanel.h"
#include "lobby/UILobby.h"
#include "lobby/UIManager.h"
#include "match/Infomation.h"
#include "match/SceneController.h"
#include "match/UIEndGame.h"
#include "match/UIGuide.h"
#include "match/UIRevive.h"
#include "platform/ads/TestAdNetwork.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "progression/KeyGame.h"
#include "scenes/MainScene.h"
#include "screens/lobby/PhoneLobbyFixture.h"
#include "widgets/AnimatedButton.h"

namespace bumpfall {
namespace {

// The back key going through the interface.
class BackKeyTest : public test::PhoneLobbyFixture {
protected:
    // Back pressed and released; then time for a close animation.
    void Back() {
        // Press and release are a frame apart, so the key is seen held for one frame before it
        // goes up. Both injected at once would leave no frame in which it is down.
        Input::Instance().InjectKey(Key::Escape, true);
        StepSeconds(kFrame);
        Input::Instance().InjectKey(Key::Escape, false);
        StepSeconds(1);
    }
};

// Each row opens one screen and must end with that screen hidden and the lobby still in demo mode.
// A new closable dialog can be covered by adding a row.
TEST_F(BackKeyTest, BackClosesTheTopDialogAsItsOwnCloseButtonDoes) {
    struct Case {
        const char* name;
        std::function<GameObject&(UIManager&)> open;  // shows the screen, returns what hides when closed
    };
    const Case cases[] = {
        {"settings",
         [](UIManager& m) -> GameObject& {
             m.uiLobby->btnSetting->onClick.Invoke();
             return m.settingDialog->gameObject();
         }},
        {"rename",
         [](UIManager& m) -> GameObject& {
             m.uiLobby->btnChangeName->onClick.Invoke();
             return m.changeNameDialog->gameObject();
         }},
        {"free coins",
         [](UIManager& m) -> GameObject& {
             // This is the dialog's own SetActive, which takes a pointer-like argument, and not
             // the bool one of its game object.
             m.moreCoinDialog->SetActive(nullptr);
             return m.moreCoinDialog->gameObject();
         }},
        {"leaderboard",
         [](UIManager& m) -> GameObject& {
             m.OpenLeaderboard();
             return m.leaderboardPanel->gameObject();
         }},
        {"inventory",
         [](UIManager& m) -> GameObject& {
             m.OpenInventory();
             return m.inventoryController->gameObject();
         }},
        {"rating",
         [](UIManager&) -> GameObject& {
             // For the two singleton dialogs it is goContainer that is shown and hidden, so the
             // row hands back the container and not the dialog's own object.
             RateMeDialog::Instance()->goContainer->SetActive(true);
             return *RateMeDialog::Instance()->goContainer;
         }},
        {"soft update",
         [](UIManager&) -> GameObject& {
             // The mode is what sets this row apart from the forced update further down, which the
             // same key leaves open.
             InAppUpdateDialog::Instance->updateMode = UPDATE_MODE::SoftUpdate;
             InAppUpdateDialog::Instance->ActiveDialog();
             return *InAppUpdateDialog::Instance->goContainer;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets a newly built lobby, so nothing left open by one row can take the key in
        // the next. The calls stay paired: the first TearDown matches the framework's SetUp, and
        // the last SetUp is matched by the framework's TearDown.
        TearDown();
        SetUp();
        // The reference belongs to the scene just built and dangles after the next row's TearDown.
        GameObject& screen = c.open(Screens());
        StepSeconds(0.5f);
        // Without this check a screen that never opened would pass the test below as closed.
        ASSERT_TRUE(screen.activeInHierarchy());
        Back();
        EXPECT_FALSE(screen.activeInHierarchy());
        EXPECT_TRUE(Screens().uiLobby->goContainer->activeInHierarchy()) << "back in the lobby";
        EXPECT_TRUE(FindSceneController()->isDemo) << "and no match started";
    }
}

TEST_F(BackKeyTest, TheCountryPickerClosesBeforeTheSettingsUnderIt) {
    Screens().uiLobby->btnSetting->onClick.Invoke();
    StepSeconds(0.5f);
    // The picker is laid over the open settings directly. Two presses are then needed, one for
    // each layer, and the first must leave the settings standing.
    Screens().countryPanel->gameObject().SetActive(true);
    StepSeconds(0.5f);
    Back();
    EXPECT_FALSE(Screens().countryPanel->gameObject().activeInHierarchy());
    EXPECT_TRUE(Screens().settingDialog->gameObject().activeInHierarchy());
    Back();
    EXPECT_FALSE(Screens().settingDialog->gameObject().activeInHierarchy());
}

TEST_F(BackKeyTest, BackDoesNothingWhereThereIsNoCloseButton) {
    // The lobby itself: nothing opens, nothing closes, no match starts.
    Back();
    EXPECT_TRUE(Screens().uiLobby->goContainer->activeInHierarchy());
    EXPECT_TRUE(FindSceneController()->isDemo);

    // A forced update has no "Later", and consent is given only by its button.
    InAppUpdateDialog::Instance->updateMode = UPDATE_MODE::ForceUpdate;
    InAppUpdateDialog::Instance->ActiveDialog();
    StepSeconds(0.5f);
    Back();
    EXPECT_TRUE(InAppUpdateDialog::Instance->goContainer->activeInHierarchy());
    // Back has left the container open, so it is hidden by hand; otherwise it would still be up
    // when the consent dialog gets its turn.
    InAppUpdateDialog::Instance->goContainer->SetActive(false);
    EULADialog::Instance->goContainer->SetActive(true);
    Back();
    EXPECT_TRUE(EULADialog::Instance->goContainer->activeInHierarchy());
    EULADialog::Instance->goContainer->SetActive(false);

    // A running match.
    SceneController& scene = *FindSceneController();
    scene.PlayGame(SceneController::min_enemy);
    StepSeconds(1.5f);
    ASSERT_TRUE(scene.isPlay);
    Back();
    EXPECT_TRUE(scene.isPlay);
    EXPECT_FALSE(scene.isGameOver);
    // In a running match the key must not bring up the settings either.
    EXPECT_FALSE(Screens().settingDialog->gameObject().activeInHierarchy());

    // The revive offer after a fall: only its countdown or its button ends it.
    scene.playerRigid->isKinematic = false;
    // Made dynamic and put 40 units to the side and 5 below height zero, the player counts as
    // fallen within the next second, which the assertion on the revive offer confirms.
    scene.playerInfor->transform().SetPosition(Vector3(40, -5, 0));
    StepSeconds(1);
    UIRevive& revive = *Screens().uiRevive;
    ASSERT_TRUE(revive.gameObject().activeInHierarchy());
    Back();
    EXPECT_TRUE(revive.gameObject().activeInHierarchy());
    // Back itself lets about a second of the countdown go by. The offer must outlast it, and the
    // key must not count as declining, which would lead to the end screen.
    EXPECT_FALSE(Screens().uiEndGame->IsOpen());
}

TEST_F(BackKeyTest, BackDoesNothingInTheTutorial) {
    PlayerPrefs::DeleteKey(KeyGame::IS_GUIDED_KEY);
    // The scene is loaded again after the key is deleted, so that the lobby it builds finds no
    // finished tutorial and its play button leads into the guide.
    SceneManager::LoadScene(kMainSceneIndex);
    StepSeconds(0.5f);
    Screens().uiLobby->btnPlay->onClick.Invoke();
    StepSeconds(0.5f);
    SceneController& scene = *FindSceneController();
    ASSERT_TRUE(scene.isGuide);
    UIGuide& guide = *Screens().uiGuide;
    ASSERT_TRUE(guide.goStep1->activeInHierarchy());
    Back();
    EXPECT_TRUE(guide.goStep1->activeInHierarchy()) << "the hint waits for the first tap";
    EXPECT_TRUE(scene.isGuide);
    EXPECT_FALSE(Screens().uiLobby->goContainer->activeInHierarchy());
}

TEST_F(BackKeyTest, BackOnAnAdPressesItsCloseButton) {
    TestAdNetwork::GetInstance().settings.countdown = 5;
    int skipped = 0;
    AdsManager::Instance->ShowRewarded(
        nullptr, [&skipped] { ++skipped; }, nullptr, CorvaneEventTracker::AdsType::Gold,
        CorvaneEventTracker::AdsSource::Shop, true);
    StepSeconds(1);
    ASSERT_TRUE(TestAdNetwork::GetInstance().IsShowing());
    Back();
    EXPECT_FALSE(TestAdNetwork::GetInstance().IsShowing());
    // About two seconds have passed since the ad was asked for, and this wait brings it to roughly
    // 4.5. That is still under the five of the countdown, so the skip callback can only come from
    // the early close.
    StepSeconds(2.5f);
    EXPECT_EQ(skipped, 1);  // closed before its countdown ran out, as the close button would
}

}  // namespace
}  // namespace bumpfall
