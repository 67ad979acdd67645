/*
 * Feeds small scripts to ScriptedInput::Parse and checks the events it fills in or the error it
 * reports. A line is a frame number, an action and either a position or text to type.
 */
#include "modes/ScriptedInput.h"

#include <gtest/gtest.h>

namespace bumpfall {
namespace {

TEST(ScriptedInputTest, ParsesEventsInFrameOrderAndSkipsComments) {
    std::vector<ScriptedInput::Event> events;
    std::string error;
    // The line for frame 12 stands before the one for frame 10, so the expected order shows that
    // events are sorted by frame.
    ASSERT_TRUE(ScriptedInput::Parse("# drag right\n12 move 0.7 0.5\n\n10 down 0.5 0.5\n20 up 0.7 0.5\n",
                                     events, error))
        << error;
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].frame, 10);
    EXPECT_EQ(events[0].phase, PointerPhase::Down);
    EXPECT_EQ(events[1].phase, PointerPhase::Move);
    EXPECT_FLOAT_EQ(events[1].x, 0.7f);
    EXPECT_EQ(events[2].phase, PointerPhase::Up);
    EXPECT_TRUE(events[2].text.empty());
}

TEST(ScriptedInputTest, TypedTextRunsToTheEndOfItsLine) {
    std::vector<ScriptedInput::Event> events;
    std::string error;
    // The two escapes are the UTF-8 bytes of one accented letter.
    ASSERT_TRUE(ScriptedInput::Parse("30 type  new c\xC3\xB4te\n", events, error)) << error;
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].frame, 30);
    EXPECT_EQ(events[0].text, "new c\xC3\xB4te");  // spaces inside kept, the leading ones not
}

TEST(ScriptedInputTest, RejectsMalformedLinesNamingTheLine) {
    for (const char* bad : {"10 press 0.5 0.5", "10 down 0.5", "-1 down 0.5 0.5", "10 down 0.5 0.5 extra",
                            "ten down 0.5 0.5", "10 type", "-1 type x"}) {
        std::vector<ScriptedInput::Event> events;
        std::string error;
        EXPECT_FALSE(ScriptedInput::Parse(std::string("1 down 0 0\n") + bad, events, error)) << bad;
        EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace bumpfall
