#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "dialogs/EULADialog.h"
#include "dialogs/InAppUpdateDialog.h"
#include "dialogs/RateMeDialog.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/InterfaceSetup.h"
#include "support/TempDirectory.h"
#include "ui/ServiceDialogs.h"
#include "ui/UiKit.h"
#include "util/PlayerPrefX.h"

namespace bumpfall {
namespace {

// The rating, consent and version dialogs in a real window, each captured to a PNG in the temporary
// directory (bumpfall-dialog-*.png).
class EndToEndServiceDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) {
            GTEST_SKIP() << "no display (./test.sh starts Xvfb)";
        }
        PlayerPrefs::Open(directory.Path());
        WindowDef def;
        def.vsync = false;
        render = RenderSystem::Open(engine, def);
        ASSERT_NE(render, nullptr);
        InstallInterface(engine, render);
        BuildRateMeDialog();
        BuildEULADialog();
        BuildInAppUpdateDialog();
        Frames(2);
    }
    void TearDown() override { PlayerPrefs::Close(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine.StepFrame(1.0f / 60);
        }
    }
    // A point of the 1080x1920 reference canvas in window pixels (y down).
    static SDL_Point Window(float x, float y) {
        return {static_cast<int>(x / 1080 * Screen::width()), static_cast<int>(y / 1920 * Screen::height())};
    }
    void Click(SDL_Point at) {
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = at.x;
            e.button.y = at.y;
            e.button.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
            SDL_PushEvent(&e);
            Frames(2);
        }
        Frames(50);  // the click fires a tenth of a second late; closing takes half a second more
    }
    // Captures the frame after the next; true when the point shows the cream card.
    bool CardAt(const std::string& name, SDL_Point at) {
        const std::string path = (std::filesystem::temp_directory_path() / name).string();
        bool done = false;
        render->CaptureAfter(1, path, [&](bool) { done = true; });
        while (!done) {
            Frames(1);
        }
        const std::vector<std::uint8_t> pixels = render->ReadPixels();
        const std::size_t i = static_cast<std::size_t>((at.y * Screen::width() + at.x) * 4);
        const auto near = [](int value, float channel) {
            return std::abs(value - static_cast<int>(channel * 255)) <= 12;
        };
        return near(pixels[i], UiKit::kPanel.r) && near(pixels[i + 1], UiKit::kPanel.g) &&
               near(pixels[i + 2], UiKit::kPanel.b);
    }

    test::TempDirectory directory;
    Engine engine;
    RenderSystem* render = nullptr;
};

TEST_F(EndToEndServiceDialogsTest, EachDialogIsDrawnAndItsButtonsTakeRealClicks) {
    // Card edges in reference units: rating 860x1080, consent 900x1100, version 860x940, centred.
    PlayerPrefX::SetBool(RateMeDialog::IS_SHOWED_NATIVE_RATE, true);
    RateMeDialog::Instance()->ShowRateDialog();
    Frames(40);
    EXPECT_TRUE(CardAt("bumpfall-dialog-rate.png", Window(160, 960)));
    Click(Window(540, 1500 - 215));  // "Not now"
    EXPECT_FALSE(RateMeDialog::Instance()->goContainer->activeSelf());
    EXPECT_FALSE(PlayerPrefX::GetBool(RateMeDialog::IS_NEVER_SHOW_RATE, false));

    EULADialog::Instance->goContainer->SetActive(true);
    Frames(40);
    EXPECT_TRUE(CardAt("bumpfall-dialog-consent.png", Window(140, 960)));
    Click(Window(540, 1510 - 110));  // "Accept"
    EXPECT_FALSE(EULADialog::Instance->goContainer->activeSelf());
    EXPECT_TRUE(PlayerPrefX::GetBool(EULADialog::IS_ACCEPT_GDPR, false));

    InAppUpdateDialog::Instance->ShowInAppUpdateDialog("999.0", UPDATE_MODE::ForceUpdate);
    Frames(40);
    EXPECT_TRUE(CardAt("bumpfall-dialog-force-update.png", Window(540, 1430 - 75)))
        << "no cancel button where it would be";
    Click(Window(540, 1430 - 230));  // "Update"
    EXPECT_TRUE(InAppUpdateDialog::Instance->goContainer->activeSelf());
}

}  // namespace
}  // namespace bumpfall
