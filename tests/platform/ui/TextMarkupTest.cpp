/*
 * Checks how text is split into coloured runs, and that unclosed, malformed or unknown tags stay
 * in the text as typed.
 */
#include "platform/ui/TextMarkup.h"

#include <gtest/gtest.h>

namespace bumpfall {
namespace {

constexpr Rgba8 kWhite{};
constexpr Rgba8 kGreen{0, 255, 0, 255};

TEST(TextMarkupTest, ColourTagsBecomeRunsOnlyInMarkupMode) {
    struct Case {
        const char* text;
        bool markup;
        std::vector<TextRun> runs;
    };
    // In the nested case an inner closing tag brings back the outer colour, so "d" is
    // half-transparent red again. The digits 80 are hexadecimal for an alpha of 128, and six-digit
    // colours get 255.
    const Case cases[] = {
        {"<color=#00FF00>+10%</color> Attack Power", true, {{"+10%", kGreen}, {" Attack Power", kWhite}}},
        // A player called this is shown by name, never coloured.
        {"<color=#00FF00>Bob</color>", false, {{"<color=#00FF00>Bob</color>", kWhite}}},
        {"a<color=#FF000080>b<color=#00ff00>c</color>d</color>e",
         true,
         {{"a", kWhite}, {"b", {255, 0, 0, 128}}, {"c", kGreen}, {"d", {255, 0, 0, 128}}, {"e", kWhite}}},
        {"<color=#00FF00>never closed", true, {{"<color=#00FF00>never closed", kWhite}}},
        {"<color=#GG0000>x</color>", true, {{"<color=#GG0000>x</color>", kWhite}}},
        {"1 < 2 </color> <b>", true, {{"1 < 2 </color> <b>", kWhite}}},
        {"", true, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseTextRuns(c.text, kWhite, c.markup), c.runs) << c.text;
    }
    EXPECT_EQ(StripTextMarkup("<color=#00FF00>+20%</color> Gold Earn"), "+20% Gold Earn");
}

}  // namespace
}  // namespace bumpfall
