/*
 * Opens a real window, shows the test ad through the engine's frame loop, samples a few pixels of
 * the drawn picture and then closes the ad with SDL mouse events. The window, the interface and
 * the network have to be set up in that order before the ad is shown, and nothing moves unless the
 * test steps a frame.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/ads/TestAdNetwork.h"
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/render/RenderSystem.h"
#include "platform/storage/DataDirectory.h"
#include "platform/ui/InterfaceSetup.h"
#include "support/TempDirectory.h"

namespace bumpfall {
namespace {

// The test ad drawn in a real window, and closed with its close button.
TEST(EndToEndTestAdTest, TheAdCoversTheScreenCountsDownAndClosesFromItsButton) {
    if (std::getenv("DISPLAY") == nullptr) {
        GTEST_SKIP() << "no display (./test.sh starts Xvfb)";
    }
    test::TempDirectory dataDirectory;
    Engine engine;
    DataDirectory::Set(dataDirectory.Path());
    WindowDef def;
    def.vsync = false;
    RenderSystem* render = RenderSystem::Open(engine, def);
    ASSERT_NE(render, nullptr);
    InstallInterface(engine, render);
    TestAdNetwork& network = TestAdNetwork::GetInstance();
    network.Init("test-key");
    network.settings.countdown = 5;
    network.ShowRewardedVideo();
    const auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            engine.StepFrame(1.0f / 60);
        }
    };
    frames(30);
    bool done = false;
    const std::string path = (std::filesystem::temp_directory_path() / "bumpfall-test-ad.png").string();
    render->CaptureAfter(1, path, [&](bool) { done = true; });
    // The capture finishes in a later frame, so frames are stepped until its callback has run.
    while (!done) {
        frames(1);
    }
    const std::vector<std::uint8_t> pixels = render->ReadPixels();
    const int w = Screen::width();
    const int h = Screen::height();
    const auto at = [&](float fx, float fy) {
        // Four bytes per pixel, rows packed: with w 100 and h 200, at(0.02, 0.5) reads from (100 *
        // 100 + 2) * 4 = 40008. Fractions must stay below 1.
        const std::size_t i =
            static_cast<std::size_t>((static_cast<int>(fy * h) * w + static_cast<int>(fx * w)) * 4);
        return std::vector<int>{pixels[i], pixels[i + 1], pixels[i + 2]};
    };
    const std::vector<int> backdrop = at(0.02f, 0.5f);
    EXPECT_LT(backdrop[0] + backdrop[1] + backdrop[2], 90) << "dark backdrop over the whole screen";
    const std::vector<int> art = at(0.2f, 0.42f);
    EXPECT_GT(art[2], art[0] + 60) << "the blue art panel of the card";
    // At least 31 frames, about 0.52 s, have passed, yet 5 is expected: a begun second counts as a
    // whole one.
    EXPECT_EQ(network.SecondsLeft(), 5);

    // The close button sits at 90% of the width, 5% from the top.
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<int>(w * 0.9f);
        e.button.y = static_cast<int>(h * 0.05f);
        e.button.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        SDL_PushEvent(&e);
        // Press and release are seen in separate frames, as from a real click.
        frames(2);
    }
    EXPECT_FALSE(network.IsShowing());
}

}  // namespace
}  // namespace bumpfall
