/*
 * Pins down how time points become whole seconds and how separated text becomes 32-bit integers,
 * including which input raises which error.
 */
#include "app/util/ToolUtils.h"

#include <gtest/gtest.h>

#include <string>

#include "app/util/ParseErrors.h"

namespace bumpfall {
namespace {

using namespace std::chrono_literals;

TEST(ToolUtilsTest, UnixTimestampCutsOffTheFraction) {
    const std::chrono::system_clock::time_point epoch{};
    EXPECT_EQ(ToolUtils::UnixTimestampSeconds(epoch), 0);
    EXPECT_EQ(ToolUtils::UnixTimestampSeconds(epoch + 1900ms), 1);
    EXPECT_EQ(ToolUtils::UnixTimestampSeconds(epoch + 1766448000s + 999ms), 1766448000);
    // The fraction is cut towards zero: -1.5 seconds gives -1, where rounding down would give -2.
    EXPECT_EQ(ToolUtils::UnixTimestampSeconds(epoch - 1500ms), -1);
}

TEST(ToolUtilsTest, SplitStringToArrayIntParsesEachPiece) {
    struct Case {
        std::string text;
        char seperator;
        std::vector<std::int32_t> expected;
    };
    // Empty pieces are skipped, so separators alone give an empty list. White space around a
    // number, a leading sign and leading zeros are accepted, and both ends of the 32-bit range
    // fit.
    const Case cases[] = {
        {"5.4", '.', {5, 4}},
        {"5..4", '.', {5, 4}},
        {"", '.', {}},
        {"...", '.', {}},
        {" 7 .-2", '.', {7, -2}},
        {"+1.\t3\n", '.', {1, 3}},
        {"123", ',', {123}},
        {"2147483647,-2147483648,007", ',', {2147483647, -2147483648, 7}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToolUtils::SplitStringToArrayInt(c.text, c.seperator), c.expected) << '"' << c.text << '"';
    }
}

TEST(ToolUtilsTest, SplitStringToArrayIntRaisesFormatAndOverflowErrors) {
    // A piece of only a space is an error, unlike an empty one. A sign needs digits right after
    // it, and "4,5" fails because the separator here is a dot.
    for (const char* text : {"5.a", "5. .4", "1-", "- 1", "+", "3e2", "0x10", "4,5"}) {
        EXPECT_THROW(ToolUtils::SplitStringToArrayInt(text, '.'), FormatException) << text;
    }
    // The first two are one past either end of the range; the last has a second piece too long
    // even for 64 bits.
    for (const char* text : {"2147483648", "-2147483649", "1.99999999999999999999999"}) {
        EXPECT_THROW(ToolUtils::SplitStringToArrayInt(text, '.'), OverflowException) << text;
    }
}

}  // namespace
}  // namespace bumpfall
