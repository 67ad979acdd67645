/*
 * Sends messages through Log and checks which ones the on-screen log keeps, in what order, and how
 * it draws them in the overlay. Its queue holds the lines and myLog holds the text built from
 * them.
 */
#include "util/GUILog.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/ui/InterfaceSetup.h"
#include "platform/ui/Overlay.h"

namespace bumpfall {
namespace {

class GUILogTest : public ::testing::Test {
protected:
    // Both ends are included, and each line ends in a line break, as in myLog.
    std::string Expected(int first, int last) const {
        std::string text;
        for (int i = first; i <= last; ++i) {
            text += "message " + std::to_string(i) + "\n";
        }
        return text;
    }

    // Declared before guiLog, whose initialiser already creates an object.
    Engine engine;
    GUILog* guiLog = GameObject::Create("log")->AddComponent<GUILog>();
};

TEST_F(GUILogTest, KeepsTheLatest21PlainAndErrorLinesOldestFirst) {
    EXPECT_EQ(guiLog->myLog, "---------------GUI Log Start----------------\n");
    for (int i = 1; i <= 30; ++i) {
        if (i % 2 == 0) {
            Log::Error("message " + std::to_string(i));
        } else {
            Log::Info("message " + std::to_string(i));
        }
    }
    // Of 30 messages the oldest nine are dropped, which leaves 10 to 30. The start line has left
    // the text too.
    EXPECT_EQ(guiLog->myLogQueue.size(), 21u);
    EXPECT_EQ(guiLog->myLogQueue.front(), "message 10");
    EXPECT_EQ(guiLog->myLog, Expected(10, 30));

    // Warnings are not collected, so even a full log stays as it was.
    Log::Warning("message 31");
    EXPECT_EQ(guiLog->myLog, Expected(10, 30));
}

TEST_F(GUILogTest, CollectsOnlyWhileEnabledAndKeepsItsLines) {
    Log::Info("message 1");
    guiLog->SetEnabled(false);
    Log::Info("message 2");
    guiLog->SetEnabled(true);
    Log::Info("message 3");
    const std::string start = "---------------GUI Log Start----------------\n";
    // Enabling adds the start line again, while message 2 is lost because it came during the
    // pause.
    EXPECT_EQ(guiLog->myLog, start + "message 1\n" + start + "message 3\n");
}

TEST_F(GUILogTest, DrawsItsLinesInTheOverlayAtTheTopRight) {
    InstallInterface(engine, nullptr);
    Screen::SetSize(540, 960);
    Log::Info("message 1");
    engine.StepFrame(1.0f / 60);
    const std::vector<OverlayLabel>& labels = Overlay::Instance().Labels();
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].height, 16);  // 960 * 2 / 120 in whole pixels
    EXPECT_EQ(labels[0].fontSize, 16);
    EXPECT_EQ(labels[0].width, 540);
    EXPECT_EQ(labels[0].anchor, TextAnchor::UpperRight);
    EXPECT_EQ(labels[0].color, Color(0, 0, 0.5f, 1));
    EXPECT_EQ(labels[0].text, guiLog->myLog);
    guiLog->SetEnabled(false);
    // Labels belong to a frame: one more step while disabled leaves none.
    engine.StepFrame(1.0f / 60);
    EXPECT_TRUE(Overlay::Instance().Labels().empty());
}

}  // namespace
}  // namespace bumpfall
