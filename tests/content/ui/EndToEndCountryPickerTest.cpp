/*
 * Draws the country panel in a real window and checks the result twice: by sampling pixels of one
 * flag, and by pushing a mouse click through SDL's queue and reading which code comes back. The
 * fixture steps the engine by hand, so nothing is drawn or clicked until Frames runs. Flag finds
 * an image in the live scroller, At turns a position inside that image into a captured pixel, and
 * the panel's update callback writes the pick into a field that the test compares at the end.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "countries/CountryElementView.h"
#include "countries/CountryPanel.h"
#include "countries/CountryScrollController.h"
#include "countries/CountryScrollView.h"
#include "flags/FlagSprites.h"
#include "online/CountryFlags.h"
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/InterfaceSetup.h"
#include "ui/CountryPicker.h"
#include "ui/UiKit.h"

namespace bumpfall {
namespace {

struct Pixel {
    int r, g, b;
};

// The country picker in a real window: its flags are drawn from the atlas, and a click picks one.
class EndToEndCountryPickerTest : public ::testing::Test {
protected:
    // A skip or a failed assertion here returns at once, and gtest then leaves the test body out,
    // so the body can rely on render and panel being set.
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) {
            GTEST_SKIP() << "no display (./test.sh starts Xvfb)";
        }
        WindowDef def;
        def.vsync = false;
        render = RenderSystem::Open(engine, def);
        ASSERT_NE(render, nullptr);
        InstallInterface(engine, render);
        CountryFlags::LoadFlags(FlagSprites());
        panel = BuildCountryPanel(UiKit::CreateCanvas("Settings"));
        panel->countryScrollController->profileCountryCode = [] { return std::string("ae"); };
        // Replaces the profile update with a plain assignment, so the test sees the code the panel
        // hands over on a pick. The profile itself starts as "ae".
        panel->countryScrollController->updateProfileCountryCode = [this](const std::string& code) {
            chosen = code;
        };
        panel->gameObject().SetActive(true);
        // 40 frames of 1/60 s give the panel about 0.67 s of game time before anything is sampled.
        Frames(40);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine.StepFrame(1.0f / 60);
        }
    }
    std::vector<std::uint8_t> Capture() {
        const std::string path =
            (std::filesystem::temp_directory_path() / "bumpfall-country-picker.png").string();
        // The callback holds a reference to this local, so the loop must not end before the
        // callback has run. Its result is ignored: the pixels come from ReadPixels, not from the
        // PNG.
        bool done = false;
        render->CaptureAfter(1, path, [&](bool) { done = true; });
        while (!done) {
            Frames(1);
        }
        return render->ReadPixels();
    }
    // The flag image of entry `column` of the first row.
    Image* Flag(int column) const {
        for (ListCellView* cell : panel->countryScrollController->myScroller->ActiveCells()) {
            if (cell->dataIndex == 0) {
                // The cast is unchecked and relies on this scroller holding CountryScrollView
                // cells.
                return static_cast<CountryScrollView*>(cell)
                    ->listCountryElementView[static_cast<size_t>(column)]
                    ->imgFlag;
            }
        }
        return nullptr;
    }
    // A pixel at fractions of the image's rectangle, from its top left.
    Pixel At(const std::vector<std::uint8_t>& pixels, const Image& image, float u, float v) const {
        const Rect r = image.ScreenBounds();
        const int x = static_cast<int>(r.x + u * r.width);
        // Screen bounds grow upwards while v and the pixel rows grow downwards, hence the two
        // flips. With a height of 960, r.y 600, r.height 40 and v 0.15, the point lies at 600 + 34
        // = 634, which is row 325.
        const int y = Screen::height() - 1 - static_cast<int>(r.y + (1 - v) * r.height);
        const std::size_t i = static_cast<std::size_t>((y * Screen::width() + x) * 4);
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }

    Engine engine;
    RenderSystem* render = nullptr;
    CountryPanel* panel = nullptr;
    std::string chosen;
};

TEST_F(EndToEndCountryPickerTest, FlagsAreDrawnFromTheAtlasAndAClickPicksOne) {
    const std::vector<std::uint8_t> pixels = Capture();
    Image* emirates = Flag(1);
    ASSERT_NE(emirates, nullptr);
    // Red band at the hoist, green, white and black stripes beside it.
    const Pixel hoist = At(pixels, *emirates, 0.1f, 0.5f);
    EXPECT_GT(hoist.r, 180);
    EXPECT_LT(hoist.g, 80);
    const Pixel top = At(pixels, *emirates, 0.7f, 0.15f);
    // White would fail this, since its green does not exceed its red; the margin of 60 asks for a
    // clearly green stripe.
    EXPECT_GT(top.g, top.r + 60);
    const Pixel middle = At(pixels, *emirates, 0.7f, 0.5f);
    EXPECT_GT(middle.r + middle.g + middle.b, 650);
    const Pixel bottom = At(pixels, *emirates, 0.7f, 0.85f);
    EXPECT_LT(bottom.r + bottom.g + bottom.b, 120);

    // A click on the third flag, in window coordinates (y down).
    const Rect target = Flag(2)->ScreenBounds();
    SDL_Event e{};
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>(target.center().x);
    e.button.y = Screen::height() - static_cast<int>(target.center().y);
    e.button.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    e.type = SDL_MOUSEBUTTONDOWN;
    SDL_PushEvent(&e);
    // The press gets frames of its own, so press and release are not handled in the same step.
    Frames(2);
    e.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&e);
    Frames(2);
    // Column and list index agree because the clicked flag is in the first row, where the row adds
    // no offset.
    EXPECT_EQ(chosen, CountryFlags::listCountryCode.value()[2]);
}

}  // namespace
}  // namespace bumpfall
