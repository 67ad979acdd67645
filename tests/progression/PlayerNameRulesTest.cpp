#include "progression/PlayerNameRules.h"

#include <gtest/gtest.h>

namespace bumpfall {
namespace {

TEST(PlayerNameRulesTest, AcceptsWhatTheRenameFieldTakes) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"player0427", true},
        {"abcdefghijklmnop", true},                  // 16 characters
        {"abcdefghijklmnopq", false},                // 17
        {"猫猫猫猫猫猫猫猫猫猫猫猫猫猫猫猫", true},  // 16 code points of 3 bytes
        {"😺😺😺😺😺😺😺😺😺😺😺😺😺😺😺😺", true},                  // 16 of 4 bytes
        {"Mèo Mập", true},
        {"", false},
        {"tab\there", false},
        {"del\x7f", false},
        {"c1\xc2\x85", false},        // U+0085, a C1 control
        {"\xc3", false},              // cut short
        {"\xc0\xaf", false},          // overlong '/'
        {"\xed\xa0\x80", false},      // a surrogate
        {"\xf4\x90\x80\x80", false},  // beyond U+10FFFF
        {"\xff", false},
    };
    for (const auto& [name, valid] : cases) {
        EXPECT_EQ(IsValidPlayerName(name), valid) << name;
    }
}

}  // namespace
}  // namespace bumpfall
