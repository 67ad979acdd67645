#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "lobby/CoinUI.h"
#include "lobby/UILobby.h"
#include "lobby/UIManager.h"
#include "match/Infomation.h"
#include "match/SceneController.h"
#include "match/UIEndGame.h"
#include "match/UIGamePlay.h"
#include "match/UIGuide.h"
#include "match/UIRevive.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Screen.h"
#include "platform/math/Vector3.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/storage/DataDirectory.h"
#include "platform/ui/Button.h"
#include "platform/ui/InterfaceSetup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progression/KeyGame.h"
#include "progression/UserData.h"
#include "progression/UserDataManager.h"
#include "scenes/MainScene.h"
#include "startup/LoadingScreen.h"
#include "support/TempDirectory.h"
#include "widgets/AnimatedButton.h"

namespace bumpfall {
namespace {

constexpr float kFrame = 1.0f / 60;
constexpr float kDragReach = 60;  // window pixels from where a drag starts

// A first start of the game in a real window, played through with real mouse events: the tutorial,
// the first match lost twice around a revive bought with the test ad, and back to the lobby.
class EndToEndMatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) {
            GTEST_SKIP() << "no display (./test.sh starts Xvfb)";
        }
        DataDirectory::Set(directory.Path());
        std::ofstream(directory.Path() / "test_ads.cfg") << "countdown=1\nauto_close=true\nnetwork=online\n";
        PlayerPrefs::Open(directory.Path());
        Random::InitState(7);
        WindowDef def;
        def.width = 240;  // small, so frames are cheap: this test is about the flow
        def.height = 427;
        def.vsync = false;
        render = RenderSystem::Open(engine, def);
        ASSERT_NE(render, nullptr);
        InstallInterface(engine, render);
        RegisterGameScenes();
        SceneManager::LoadScene(kStartupSceneIndex);
    }

    void TearDown() override { PlayerPrefs::Close(); }

    // Plays frames until `done` holds; false after `seconds` of game time without it.
    bool FramesUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            if (done()) {
                return true;
            }
            engine.StepFrame(kFrame);
        }
        return done();
    }

    static void Push(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.state = SDL_BUTTON_LMASK;
            e.motion.x = x;
            e.motion.y = y;
            e.motion.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
            e.button.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        }
        SDL_PushEvent(&e);
    }

    // Clicks the middle of an element (window pixels, y down).
    void Click(Component& element) {
        Vector3 corners[4];
        element.GetComponent<RectTransform>()->GetWorldCorners(corners);
        ClickAt(static_cast<int>((corners[0].x + corners[2].x) / 2),
                Screen::height() - static_cast<int>((corners[0].y + corners[2].y) / 2));
    }
    void ClickAt(int x, int y) {
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            Push(type, x, y);
            engine.StepFrame(kFrame);
        }
    }

    // Steers the player's fighter with a held drag, towards the middle of the platform or away from
    // it, until `done` holds; the drag is let go at the end. False after `seconds` without it.
    bool SteerUntil(bool inwards, const std::function<bool()>& done, float seconds) {
        const int x0 = Screen::width() / 2;
        const int y0 = Screen::height() * 3 / 4;
        Push(SDL_MOUSEBUTTONDOWN, x0, y0);
        const bool reached = FramesUntil(
            [&] {
                if (done()) {
                    return true;
                }
                const Vector3 at = scene->playerInfor->transform().position();
                const float sign = inwards ? -1.0f : 1.0f;
                float heading = std::atan2(sign * at.x, sign * at.z) * 57.29578f;
                if (Camera* camera = Camera::main()) {
                    heading -= camera->transform().eulerAngles().y;
                }
                const float a = heading / 57.29578f;
                Push(SDL_MOUSEMOTION, x0 + static_cast<int>(kDragReach * std::sin(a)),
                     y0 - static_cast<int>(kDragReach * std::cos(a)));
                return false;
            },
            seconds);
        Push(SDL_MOUSEBUTTONUP, x0, y0);
        engine.StepFrame(kFrame);
        return reached;
    }

    // The scene's director once a new main scene has opened.
    bool NewScene(float seconds) {
        SceneController* old = scene;
        return FramesUntil(
            [&] {
                scene = FindSceneController();
                return scene != nullptr && scene != old;
            },
            seconds);
    }

    void Screenshot(const std::string& name) {
        const char* dir = std::getenv("BUMPFALL_SCREENSHOT_DIR");
        if (dir == nullptr) {
            return;
        }
        bool done = false;
        render->CaptureAfter(1, (std::filesystem::path(dir) / (name + ".png")).string(),
                             [&](bool) { done = true; });
        FramesUntil([&] { return done; }, 1);
    }

    UIManager& Ui() { return *scene->uiManager; }

    test::TempDirectory directory;
    Engine engine;
    RenderSystem* render = nullptr;
    SceneController* scene = nullptr;
};

TEST_F(EndToEndMatchTest, TutorialThenARevivedLossWhoseRewardsReachTheLobby) {
    ASSERT_TRUE(NewScene(6));
    ASSERT_TRUE(scene->isGuide) << "a first start offers the tutorial";
    ASSERT_TRUE(FramesUntil([&] { return Ui().uiLobby->btnPlay->gameObject().activeInHierarchy(); }, 5));
    ASSERT_TRUE(FramesUntil([] { return !LoadingScreen::Instance->gameObject().activeSelf(); }, 5));
    Screenshot("lobby");
    Click(*Ui().uiLobby->btnPlay);
    UIGuide& guide = *Ui().uiGuide;
    ASSERT_TRUE(FramesUntil([&] { return guide.goStep1->activeInHierarchy(); }, 1));

    // Tap to run, keep to the platform while the skill charges, fire it, and keep on until the
    // final panel has grown in.
    ClickAt(Screen::width() / 2, Screen::height() / 2);
    ASSERT_TRUE(scene->isPlay);
    ASSERT_TRUE(SteerUntil(
        true, [&] { return guide.goStep2->activeSelf(); }, 8));
    Click(*Ui().uiGamePlay->btnSkill);
    ASSERT_TRUE(scene->playerInfor->activeSkill);
    ASSERT_TRUE(SteerUntil(
        true,
        [&] {
            return guide.goCompleteGuide->activeSelf() &&
                   guide.goCompleteGuide->transform().localScale().x >= 1;
        },
        6));
    EXPECT_FALSE(scene->isGameOver) << "the fighter stayed on the tutorial's platform";
    Click(*guide.btnPlayNow);
    ASSERT_TRUE(NewScene(2));
    EXPECT_EQ(PlayerPrefs::GetString(KeyGame::IS_GUIDED_KEY), "guided");
    ASSERT_TRUE(FramesUntil([&] { return scene->isPlay; }, 2));
    EXPECT_EQ(scene->amountOfEnemy, 4);

    // Off the edge: the revive offer, bought with the test ad.
    UIRevive& revive = *Ui().uiRevive;
    ASSERT_TRUE(SteerUntil(
        false, [&] { return revive.gameObject().activeSelf(); }, 12));
    FramesUntil([] { return false; }, 0.5f);  // the offer has popped up and takes taps
    Screenshot("revive");
    Click(*revive.btnRevive);
    ASSERT_TRUE(
        FramesUntil([&] { return !scene->isGameOver && scene->playerInfor->gameObject().activeSelf(); }, 6));
    FramesUntil([] { return false; }, 1.5f);  // held above the platform, then dropped onto it

    // Off the edge again: no second offer, the match is lost.
    UIEndGame& result = *Ui().uiEndGame;
    ASSERT_TRUE(SteerUntil(
        false, [&] { return result.IsOpen(); }, 12));
    EXPECT_FALSE(revive.gameObject().activeSelf());
    EXPECT_GE(result.Top(), 2);
    EXPECT_LE(result.Top(), 5);
    ASSERT_TRUE(FramesUntil([&] { return result.IsRewarded(); }, 1));
    const int coins = result.CoinPlus() + result.CoinPetPlus();
    const int trophies = result.TrophyPlus();
    EXPECT_GT(coins, 0);
    const UserData saved = UserData::FromJson(PlayerPrefs::GetString(KeyGame::USER_DATA_KEY)).value();
    EXPECT_EQ(saved.Coin, coins) << "a new profile starts with no coins";
    EXPECT_EQ(saved.Trophy, trophies);

    AnimatedButton& next = *result.btnNextGame;
    ASSERT_TRUE(FramesUntil([&] { return next.transform().localScale().x >= 1; }, 4));
    Screenshot("result");
    Click(next);
    ASSERT_TRUE(NewScene(2));
    ASSERT_TRUE(
        FramesUntil([&] { return scene->isDemo && Ui().uiLobby->gameObject().activeInHierarchy(); }, 2));
    EXPECT_EQ(Ui().uiLobby->txtTrophy->text, std::to_string(trophies));
    EXPECT_EQ(Ui().coinUI->txtTotalCoin->text, std::to_string(coins));
    EXPECT_EQ(UserDataManager::Instance->userData.Coin, coins);
}

}  // namespace
}  // namespace bumpfall
