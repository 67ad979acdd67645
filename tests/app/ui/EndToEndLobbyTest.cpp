/*
 * Plays the way from the loading screen through the lobby into a match, in a real window. The
 * fixture opens the preferences, the window and the interface and loads the first scene; the test
 * then steps frames by hand until a state is reached, and clicks by pushing mouse events into
 * SDL's queue. Time is counted in frames of fixed length, so the limits are game time and not time
 * on the clock.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "app/startup/LoadingScreen.h"
#include "app/ui/AnimatedButton.h"
#include "app/ui/CoinUI.h"
#include "app/ui/UILobby.h"
#include "app/ui/UIManager.h"
#include "content/scenes/MainScene.h"
#include "match/SceneController.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/InterfaceSetup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progression/KeyGame.h"
#include "support/TempDirectory.h"

namespace bumpfall {
namespace {

constexpr float kFrame = 1.0f / 60;

// The game's scenes in a real window, from the start-up scene on, driven by real mouse events.
class EndToEndLobbyTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) {
            GTEST_SKIP() << "no display (./test.sh starts Xvfb)";
        }
        // The preferences must be open before the key below is set, and that key must be set
        // before the scenes start.
        PlayerPrefs::Open(directory.Path());
        // The tutorial would take the first play; this test starts an ordinary match.
        PlayerPrefs::SetString(KeyGame::IS_GUIDED_KEY, "guided");
        WindowDef def;
        // The test steps frames as fast as they can be drawn, without waiting for the screen.
        def.vsync = false;
        render = RenderSystem::Open(engine, def);
        ASSERT_NE(render, nullptr);
        InstallInterface(engine, render);
        // The scenes have to be registered before one can be loaded by its index.
        RegisterGameScenes();
        SceneManager::LoadScene(kStartupSceneIndex);
    }

    void TearDown() override { PlayerPrefs::Close(); }

    // Plays frames until `done` holds; false after `seconds` of game time without it.
    bool FramesUntil(const std::function<bool()>& done, float seconds) {
        // The condition is tested before each frame and once more after the last, so one that
        // already holds costs no frame.
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            if (done()) {
                return true;
            }
            engine.StepFrame(kFrame);
        }
        return done();
    }

    // Clicks the centre of an element through the window's event queue (window pixels, y down).
    void Click(Component& element) {
        Vector3 corners[4];
        element.GetComponent<RectTransform>()->GetWorldCorners(corners);
        // Corners 0 and 2 lie opposite each other, so their mean is the centre.
        const int x = static_cast<int>((corners[0].x + corners[2].x) / 2);
        // The interface counts y upwards and the window downwards: in a window 960 high, a centre
        // at 100 is clicked at 860.
        const int y = Screen::height() - static_cast<int>((corners[0].y + corners[2].y) / 2);
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
            e.button.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
            SDL_PushEvent(&e);
            // A frame after each event puts the press and the release on different frames, as with
            // a real click.
            engine.StepFrame(kFrame);
        }
    }

    void Screenshot(const std::string& name) {
        // With the variable set, the pictures go to that directory for someone to look at; nothing
        // in the test compares them.
        const char* dir = std::getenv("BUMPFALL_SCREENSHOT_DIR");
        const std::filesystem::path path =
            (dir != nullptr ? std::filesystem::path(dir) : directory.Path()) / (name + ".png");
        bool done = false;
        // The capture finishes during a later frame, so frames must go on until the callback has
        // run.
        render->CaptureAfter(1, path.string(), [&](bool) { done = true; });
        FramesUntil([&] { return done; }, 1);
    }

    // Declared before the engine and so destroyed after it: the files' directory outlasts whatever
    // the engine still does while shutting down.
    test::TempDirectory directory;
    Engine engine;
    RenderSystem* render = nullptr;
};

TEST_F(EndToEndLobbyTest, LoadingScreenLeadsToTheLobbyWhosePlayButtonStartsAMatch) {
    ASSERT_TRUE(FramesUntil(
        [] { return LoadingScreen::Instance != nullptr && LoadingScreen::Instance->isLoading; }, 1));
    Screenshot("loading");
    // The main scene comes in after the loading screen's two seconds, and the screen fades out.
    ASSERT_TRUE(FramesUntil([] { return FindSceneController() != nullptr; }, 3));
    // The main scene already exists while the loading screen covers it; only when that is inactive
    // can the lobby be seen and clicked.
    ASSERT_TRUE(FramesUntil([] { return !LoadingScreen::Instance->gameObject().activeSelf(); }, 5));
    SceneController* scene = FindSceneController();
    ASSERT_NE(scene, nullptr);
    // Behind the lobby the scene runs as a demo, and the play button turns the same scene into the
    // real match.
    EXPECT_TRUE(scene->isDemo);
    UILobby* lobby = scene->uiManager->uiLobby;
    ASSERT_NE(lobby, nullptr);
    EXPECT_FALSE(lobby->txtName->text.empty());
    // The preferences started out in a new directory, so no coins have been earned.
    EXPECT_EQ(scene->uiManager->coinUI->txtTotalCoin->text, "0");
    // A condition that never holds just lets the time pass, here about 30 frames before the
    // picture.
    FramesUntil([] { return false; }, 0.5f);
    Screenshot("lobby");

    Click(*lobby->btnPlay);
    ASSERT_TRUE(FramesUntil([&] { return scene->isPlay; }, 3));
    EXPECT_FALSE(scene->isDemo);
    // A first match has the smallest number of enemies.
    EXPECT_EQ(scene->amountOfEnemy, SceneController::min_enemy);
    EXPECT_FALSE(lobby->gameObject().activeInHierarchy());
    FramesUntil([] { return false; }, 1);
    Screenshot("match");
}

}  // namespace
}  // namespace bumpfall
