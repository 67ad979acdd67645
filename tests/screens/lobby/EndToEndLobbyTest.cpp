/*
 * Opens the game in a real window on an empty profile and follows it from the loading screen into
 * the lobby and, by a mouse click on the play button, into a match. Waits run frames until a
 * condition holds or its limit passes. Screenshots of the three stages go into the test's
 * temporary directory.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "lobby/CoinUI.h"
#include "lobby/UILobby.h"
#include "lobby/UIManager.h"
#include "match/SceneController.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "progression/KeyGame.h"
#include "scenes/MainScene.h"
#include "startup/LoadingScreen.h"
#include "support/GameWindow.h"
#include "support/TempDirectory.h"
#include "widgets/AnimatedButton.h"

namespace bumpfall {
namespace {

// The game's scenes in a real window, from the start-up scene on, driven by real mouse events.
class EndToEndLobbyTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) {
            GTEST_SKIP() << "no display (./test.sh starts Xvfb)";
        }
        {
            // This engine lives only for the block, so it is gone before the game opens the same
            // directory.
            Engine device;
            PlayerPrefs::Open(directory.Path());
            // The tutorial would take the first play; this test starts an ordinary match.
            PlayerPrefs::SetString(KeyGame::IS_GUIDED_KEY, "guided");
        }
        game.dataDirectory = directory.Path();
        ASSERT_TRUE(game.Open());
    }

    void TearDown() override { game.Close(); }

    bool FramesUntil(const std::function<bool()>& done, float seconds) {
        return game.FramesUntil(done, seconds);
    }
    void Click(Component& element) { game.Click(element); }
    void Screenshot(const std::string& name) { game.Screenshot(directory.Path(), name); }

    test::TempDirectory directory;
    test::GameWindow game;
};

TEST_F(EndToEndLobbyTest, LoadingScreenLeadsToTheLobbyWhosePlayButtonStartsAMatch) {
    ASSERT_TRUE(FramesUntil(
        [] { return LoadingScreen::Instance != nullptr && LoadingScreen::Instance->isLoading; }, 1));
    Screenshot("loading");
    // The main scene comes in after the loading screen's two seconds, and the screen fades out.
    ASSERT_TRUE(FramesUntil([] { return FindSceneController() != nullptr; }, 3));
    ASSERT_TRUE(FramesUntil([] { return !LoadingScreen::Instance->gameObject().activeSelf(); }, 5));
    SceneController* scene = FindSceneController();
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(scene->isDemo);
    UILobby* lobby = scene->uiManager->uiLobby;
    ASSERT_NE(lobby, nullptr);
    EXPECT_FALSE(lobby->txtName->text.empty());
    EXPECT_EQ(scene->uiManager->coinUI->txtTotalCoin->text, "0");
    // A condition that never holds turns the wait into a plain half second of frames, so the
    // result is ignored. It lets the lobby settle before the picture is taken.
    FramesUntil([] { return false; }, 0.5f);
    Screenshot("lobby");

    Click(*lobby->btnPlay);
    ASSERT_TRUE(FramesUntil([&] { return scene->isPlay; }, 3));
    EXPECT_FALSE(scene->isDemo);
    // The count tells this button from the one that asks for the largest number of rivals.
    EXPECT_EQ(scene->amountOfEnemy, SceneController::min_enemy);
    EXPECT_FALSE(lobby->gameObject().activeInHierarchy());
    FramesUntil([] { return false; }, 1);
    Screenshot("match");
}

}  // namespace
}  // namespace bumpfall
