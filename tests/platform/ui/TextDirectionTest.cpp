#include "platform/ui/TextDirection.h"

#include <gtest/gtest.h>

#include <string>

namespace bumpfall {
namespace {

// The display order of a line in the usual notation: capitals stand for right-to-left letters.
std::string Shown(const std::string& logical) {
    std::vector<BidiClass> classes;
    for (char c : logical) {
        classes.push_back(c >= 'A' && c <= 'Z'                               ? BidiClass::Right
                          : (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ? BidiClass::Left
                                                                             : BidiClass::Neutral);
    }
    std::string shown;
    for (std::size_t i : VisualOrder(ResolveLevels(classes))) {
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
