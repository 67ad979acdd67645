/*
 * Runs a 12-enemy match in a real window, captures one frame to a PNG and reads pixels back to
 * check that the flags on the enemies' tags were really drawn. SetUp builds the engine,
 * preferences, renderer, interface and main scene in that order, and Frames then drives everything
 * with a fixed step, so simulated time does not depend on the machine's speed. The test moves
 * three enemies in front of the player, waits for the capture, then compares each visible tag's
 * layout rectangle with the picture. Without a display the test is skipped.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "lobby/UIManager.h"
#include "match/EnemyMovement.h"
#include "match/EnemyName.h"
#include "match/EnemyNameGenerator.h"
#include "match/EnemyPool.h"
#include "match/GameManager.h"
#include "match/PlayerMovement.h"
#include "match/SceneController.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/PngFile.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/InterfaceSetup.h"
#include "scenes/MainScene.h"

namespace bumpfall {
namespace {

// A 12-enemy match in a real window: the enemies' tags are drawn over them.
class EndToEndNameTagTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) {
            GTEST_SKIP() << "no display (./test.sh starts Xvfb)";
        }
        // The process id in the name keeps the preferences and pictures of runs at the same time
        // apart.
        dataDir = std::filesystem::temp_directory_path() / ("bumpfall-tags-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dataDir);
        engine = std::make_unique<Engine>();
        PlayerPrefs::Open(dataDir);
        // Set before the scene is built: without this key PlayGame starts the tutorial instead of
        // the match.
        PlayerPrefs::SetString("guide", "guided");
        // A fixed seed makes the random draws repeat from run to run.
        Random::InitState(20261223);
        WindowDef def;
        def.vsync = false;
        render = RenderSystem::Open(*engine, def);
        ASSERT_NE(render, nullptr);
        InstallInterface(*engine, render);
        ConstructionScope scope;
        scene = &BuildMainScene();
    }
    void TearDown() override {
        // This also runs after a skipped SetUp, when engine is still null and dataDir empty; both
        // calls accept that. The error_code overload reports a failed removal in its argument
        // instead of throwing.
        engine.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dataDir, ignored);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine->StepFrame(1.0f / 60);
        }
    }

    std::filesystem::path dataDir;
    std::unique_ptr<Engine> engine;
    RenderSystem* render = nullptr;
    SceneController* scene = nullptr;
};

TEST_F(EndToEndNameTagTest, TagsAreDrawnOverTheEnemies) {
    Frames(1);
    scene->PlayGame(12);
    Frames(2);
    // Three enemies just ahead of the player, whom the camera follows; nobody moves in a match's first
    // second.
    const Transform& player = scene->playerMovement->transform();
    const Vector3 ahead = player.position() + player.forward() * 3;
    const std::vector<EnemyMovement*>& enemies = scene->gameManager->enemyPool->listEnemyUsed;
    // The offsets along the player's right are -1.1, 0 and 1.1, so the three stand side by side.
    for (int i = 0; i < 3; ++i) {
        enemies[static_cast<size_t>(i)]->transform().SetPosition(
            ahead + player.right() * (1.1f * static_cast<float>(i - 1)));
    }
    // Half a second of frames: with the two before it, the match is still inside the second in
    // which nobody moves.
    Frames(30);
    const std::string path = (dataDir / "tags.png").string();
    bool done = false;
    // The callback sets done by reference, so the loop below must keep stepping frames until it
    // has run.
    render->CaptureAfter(1, path, [&](bool) { done = true; });
    while (!done) {
        Frames(1);
    }
    const RgbaImage shot = ReadPng(path);
    ASSERT_EQ(shot.width, Screen::width());
    ASSERT_EQ(shot.height, Screen::height());
    // This copy lies outside dataDir, so the picture can still be looked at after TearDown has
    // removed the directory.
    const std::filesystem::path keep = std::filesystem::temp_directory_path() / "bumpfall-name-tags.png";
    std::filesystem::copy_file(path, keep, std::filesystem::copy_options::overwrite_existing);

    // The flag of every tag on the screen is drawn where its image is.
    int onScreen = 0;
    int drawn = 0;
    for (EnemyName* tag : scene->uiManager->enemyNameGenerator->listEnemyName) {
        if (!tag->goContainer->activeInHierarchy()) {
            continue;
        }
        const Rect r = tag->imgFlag->ScreenBounds();
        // A tag cut by the screen's border is left out, which also keeps the pixel index below
        // within the picture.
        if (r.x < 0 || r.y < 0 || r.xMax() >= Screen::width() || r.yMax() >= Screen::height()) {
            continue;
        }
        ++onScreen;
        const int x = static_cast<int>(r.center().x);
        // Screen y grows upwards but picture rows count from the top: at height 960 a centre at y
        // 700 is row 259.
        const int y = Screen::height() - 1 - static_cast<int>(r.center().y);
        const std::size_t i = static_cast<std::size_t>((y * Screen::width() + x) * 4);
        // The flags are opaque and bright next to the dark pill they sit on.
        drawn += shot.pixels[i] + shot.pixels[i + 1] + shot.pixels[i + 2] > 150 ? 1 : 0;
    }
    // With no tag on the screen the comparison below would hold as 0 == 0, so at least one is
    // required.
    EXPECT_GE(onScreen, 1);
    EXPECT_EQ(drawn, onScreen);
}

}  // namespace
}  // namespace bumpfall
