/*
 * Checks that each vibration request made without a haptic device adds one to a count and one line
 * to the log, and that a reset clears the count.
 */
#include "platform/system/Vibration.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace bumpfall {
namespace {

TEST(VibrationTest, WithoutAHapticDeviceARequestIsRecordedAndLogged) {
    Engine engine;  // the log's listeners live with an engine
    std::vector<std::string> lines;
    const int listener = Log::AddListener([&](LogKind, const std::string& line) { lines.push_back(line); });
    Vibration::ResetRecord();
    Vibration::Vibrate();
    Vibration::Vibrate();
    // The listener holds a reference to the local vector, so it is removed first.
    Log::RemoveListener(listener);
    EXPECT_EQ(Vibration::requestCount(), 2);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Vibration: vibrate 400 ms");
    Vibration::ResetRecord();
    EXPECT_EQ(Vibration::requestCount(), 0);
}

}  // namespace
}  // namespace bumpfall
