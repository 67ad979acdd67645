#include "platform/ui/TextDirection.h"

#include <gtest/gtest.h>

#include <string>

namespace bumpfall {
namespace {

// The display order of a line in the usual notation: capitals stand for right-to-left letters (Hebrew
// ones), everything else for itself.
std::string Shown(const std::string& logical) {
    std::vector<std::uint32_t> paragraph;
    for (char c : logical) {
        paragraph.push_back(c >= 'A' && c <= 'Z' ? U'א' + static_cast<std::uint32_t>(c - 'A')
                                                 : static_cast<std::uint32_t>(c));
    }
    std::string shown;
    for (std::size_t i : VisualOrder(ResolveLevels(paragraph))) {
        shown += logical[i];
    }
    return shown;
}

TEST(TextDirectionTest, OrdersMixedLinesForDisplay) {
    const struct {
        const char* logical;
        const char* shown;
    } cases[] = {
        {"", ""},
        {"bob", "bob"},
        {"ABC", "CBA"},
        {"ABC DEF", "FED CBA"},
        {"car is THE CAR", "car is RAC EHT"},
        {"ABC 12", "12 CBA"},            // numbers keep their order inside right-to-left text
        {"ABC def GHI", "IHG def CBA"},  // a right-to-left line keeps its left-to-right word whole
        {"ab (CD) ef", "ab (DC) ef"},
        {"AB!", "!BA"},  // trailing punctuation follows the line's direction
        {"!? ab", "!? ab"},
        {"ABC 50%", "50% CBA"},      // a percent sign stays with its number
        {"AB 1.5 CD", "DC 1.5 BA"},  // a decimal point between digits is part of the number
        {"ab CD (EF) gh",
         "ab )FE( DC gh"},  // a bracket pair resolves as one, from what it holds and what precedes it
        {"AB (cd) EF", "FE )cd( BA"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Shown(c.logical), c.shown) << c.logical;
    }
}

TEST(TextDirectionTest, ClassifiesScripts) {
    EXPECT_EQ(ClassOf(U'ש'), BidiClass::Right);
    EXPECT_EQ(ClassOf(U'م'), BidiClass::Right);
    EXPECT_EQ(ClassOf(U'٣'), BidiClass::Left);
    EXPECT_EQ(ClassOf(U'Ж'), BidiClass::Left);
    EXPECT_EQ(ClassOf(U'猫'), BidiClass::Left);
    EXPECT_EQ(ClassOf(U' '), BidiClass::Neutral);
    EXPECT_EQ(ClassOf(0x1F600), BidiClass::Neutral);
    EXPECT_STREQ(RightToLeftScript(U'ש'), "Hebr");
    EXPECT_STREQ(RightToLeftScript(U'م'), "Arab");
    EXPECT_EQ(RightToLeftScript(U'a'), nullptr);
}

}  // namespace
}  // namespace bumpfall
