/*
 * Checks the on-screen log's text and queue by sending messages through Log. The component
 * collects information and errors while it is enabled, drops the oldest beyond 21 and leaves
 * warnings out.
 */
#include "app/util/GUILog.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"

namespace bumpfall {
namespace {

class GUILogTest : public ::testing::Test {
protected:
    std::string Expected(int first, int last) const {
        std::string text;
        for (int i = first; i <= last; ++i) {
            text += "message " + std::to_string(i) + "\n";
        }
        return text;
    }

    // Members are built in this order, so the engine exists before the object that carries the
    // log.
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
    // Of 30 messages the last 21 stay, so the first kept is 30 - 21 + 1 = 10. The start line has
    // gone from the text as well.
    EXPECT_EQ(guiLog->myLogQueue.size(), 21u);
    EXPECT_EQ(guiLog->myLogQueue.front(), "message 10");
    EXPECT_EQ(guiLog->myLog, Expected(10, 30));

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
    // Enabling again writes a second start line and keeps the earlier text; message 2 came while
    // disabled and is missing.
    EXPECT_EQ(guiLog->myLog, start + "message 1\n" + start + "message 3\n");
}

}  // namespace
}  // namespace bumpfall
