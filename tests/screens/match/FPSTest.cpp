/*
 * Steps an engine without a renderer in frames of 0.02 s and reads the label that the FPS
 * component hands to the overlay. The label is absent until displayFPS is switched to YES.
 */
#include "match/FPS.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/ui/InterfaceSetup.h"
#include "platform/ui/Overlay.h"

namespace bumpfall {
namespace {

TEST(FPSTest, OverlayLabelShowsFrameTimeAndRateOnlyWhenAsked) {
    Engine engine;
    InstallInterface(engine, nullptr);
    Screen::SetSize(540, 960);
    FPS* fps = GameObject::Create("FPS")->AddComponent<FPS>();
    fps->textColor = Color::yellow;
    for (int i = 0; i < 200; ++i) {
        engine.StepFrame(0.02f);
    }
    EXPECT_TRUE(Overlay::Instance().Labels().empty());  // NO by default
    fps->displayFPS = FPS::DisplayFPS::YES;
    engine.StepFrame(0.02f);
    ASSERT_EQ(Overlay::Instance().Labels().size(), 1u);
    const OverlayLabel& label = Overlay::Instance().Labels()[0];
    // 0.02 s is 20.0 ms, and 1 / 0.02 is 50 frames a second.
    EXPECT_EQ(label.text, "20.0 ms (50 fps)");
    EXPECT_EQ(label.height, 19);  // 960 * 2 / 100 in whole pixels
    EXPECT_EQ(label.fontSize, 19);
    EXPECT_EQ(label.anchor, TextAnchor::UpperLeft);
    EXPECT_EQ(label.color, Color::yellow);
}

}  // namespace
}  // namespace bumpfall
