/*
 * Builds a small lobby in a real window, compares sampled pixels with the kit's colours, then
 * clicks the button and looks for the toast. The suite runs once with desktop GL and once with
 * GLES, chosen by the test parameter that SetUp puts into the window definition. Input is queued
 * as SDL events and takes effect when Frames steps the engine, so each check follows a number of
 * frames. Capture steps frames too, which means game time also moves on while a picture is being
 * taken.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/render/PngFile.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/InterfaceSetup.h"
#include "platform/ui/Overlay.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/UiKit.h"
#include "util/GUILog.h"
#include "widgets/AnimatedButton.h"
#include "widgets/ToastUIScript.h"

namespace bumpfall {
namespace {

struct Pixel {
    int r, g, b;
};

// A lobby-like screen in a real window: a card with texts, a button that shows a toast, the overlay.
class EndToEndInterfaceTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) {
            GTEST_SKIP() << "no display (./test.sh starts Xvfb)";
        }
        WindowDef def;
        def.gles = GetParam();
        def.vsync = false;
        render = RenderSystem::Open(engine, def);
        ASSERT_NE(render, nullptr);
        InstallInterface(engine, render);
        GameObject* canvas = UiKit::CreateCanvas("Lobby");
        Image* card = UiKit::CreatePanel(canvas, "Card", {0.5f, 0.6f}, {880, 700});
        Text* title = UiKit::CreateLabel(&card->gameObject(), "Title", "Bumpfall", 110, UiKit::kInk,
                                         TextAnchor::UpperCenter);
        title->GetComponent<RectTransform>()->sizeDelta = {0, -60};
        UiKit::CreateLabel(&card->gameObject(), "Bonus", "<color=#2EB82E>+10%</color> Attack Power", 60,
                           UiKit::kInk, TextAnchor::MiddleCenter, true);
        button = UiKit::CreateButton(canvas, "Play", "PLAY", {0.5f, 0.25f}, {600, 190});
        // ShowToast is static and gets no toast object passed in; the test later expects
        // ToastUIScript::Instance to be set, which is why the toast is created in this same setup.
        button->onClick.AddListener([] { ToastUIScript::ShowToast("Not enough gold!"); });
        // A skill meter two thirds full and a coin turned on its side.
        Image* meter = UiKit::CreatePanel(canvas, "Meter", {0.2f, 0.1f}, {200, 200}, UiKit::kPositive, 100);
        meter->type = ImageType::Filled;
        meter->fillMethod = FillMethod::Radial360;
        // 0.66 of a full turn is about 238 degrees of the disc.
        meter->fillAmount = 0.66f;
        Image* coin = UiKit::CreatePanel(canvas, "Coin", {0.8f, 0.1f}, {240, 60}, UiKit::kPrimary, 30);
        coin->transform().SetLocalEulerAngles({0, 0, 60});
        UiKit::CreateToast();
        GameObject::Create("GUILog")->AddComponent<GUILog>();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine.StepFrame(1.0f / 60);
        }
    }
    // Only queues the event. The caller has to step frames before the interface can react, and y
    // counts down from the top of the window.
    void Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        e.button.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        SDL_PushEvent(&e);
    }
    // Captures the frame after the next and reads a pixel of it, from the top left.
    std::vector<std::uint8_t> Capture(const std::string& name) {
        const std::string path = (std::filesystem::temp_directory_path() / name).string();
        // The callback sets this local by reference, so the loop has to keep stepping until it has
        // been called, whatever result it reports.
        bool done = false;
        render->CaptureAfter(1, path, [&](bool) { done = true; });
        while (!done) {
            Frames(1);
        }
        return render->ReadPixels();
    }
    Pixel At(const std::vector<std::uint8_t>& pixels, int x, int y) const {
        // Four values per pixel, of which the fourth is left out. The point must lie inside the
        // screen, as the index is not checked.
        const std::size_t i = static_cast<std::size_t>((y * Screen::width() + x) * 4);
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }

    Engine engine;
    RenderSystem* render = nullptr;
    AnimatedButton* button = nullptr;
};

bool Near(Pixel p, Color c, int tolerance = 12) {
    // Scales the colour channel from 0..1 to 0..255 and cuts off the fraction. A channel of 0.5
    // becomes 127, so the default tolerance accepts 115 to 139.
    const auto d = [](int a, float b) { return std::abs(a - static_cast<int>(b * 255)); };
    return d(p.r, c.r) <= tolerance && d(p.g, c.g) <= tolerance && d(p.b, c.b) <= tolerance;
}

TEST_P(EndToEndInterfaceTest, PanelsTextsAndAClickedButtonsToastAreDrawn) {
    Frames(20);
    // Keeps the pictures of the two runs apart, which would otherwise overwrite each other in the
    // temporary directory.
    const std::string suffix = GetParam() ? "-gles.png" : "-gl.png";
    std::vector<std::uint8_t> before = Capture("bumpfall-ui-lobby" + suffix);
    const int w = Screen::width();
    const int h = Screen::height();
    // The button is anchored at 0.25 from the bottom, which is 0.75 of the height from the top.
    EXPECT_TRUE(Near(At(before, w / 2 - 150, static_cast<int>(h * 0.75f)), UiKit::kPrimary)) << "button face";
    // The card's anchor of 0.6 is 0.4 from the top. The point is moved 60 pixels down and 200 to
    // the left, off the centred bonus text.
    EXPECT_TRUE(Near(At(before, w / 2 - 200, static_cast<int>(h * 0.4f) + 60), UiKit::kPanel)) << "card";
    // The overlay's log lines: dark blue text in the top right corner.
    int logPixels = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = w / 2; x < w; ++x) {
            const Pixel p = At(before, x, y);
            // Blue has to lead both other channels by more than 40, so white, grey and black
            // pixels do not count.
            logPixels += p.b > p.r + 40 && p.b > p.g + 40 ? 1 : 0;
        }
    }
    EXPECT_GT(logPixels, 20) << "overlay text";

    // A real click through the window's event queue, in window coordinates (y down).
    Mouse(SDL_MOUSEBUTTONDOWN, w / 2, static_cast<int>(h * 0.75f));
    Frames(2);
    Mouse(SDL_MOUSEBUTTONUP, w / 2, static_cast<int>(h * 0.75f));
    // Half a second of frames lets the click take effect and the toast come up before it is
    // checked.
    Frames(30);
    ASSERT_NE(ToastUIScript::Instance, nullptr);
    EXPECT_TRUE(ToastUIScript::Instance->goHolder->activeSelf());
    std::vector<std::uint8_t> after = Capture("bumpfall-ui-toast" + suffix);
    const Pixel toast = At(after, w / 2 - 120, static_cast<int>(h * 0.78f));
    EXPECT_LT(toast.r + toast.g + toast.b, 200) << "dark toast card over the button";
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, EndToEndInterfaceTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             // gtest appends this to the test name, so it has to be unique per
                             // parameter and free of punctuation.
                             return param.param ? "Gles" : "DesktopGl";
                         });

}  // namespace
}  // namespace bumpfall
