#include "naming/PlayerNameRules.h"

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
        {"evil\u202Etxt", false},                        // right-to-left override (Cf)
        {"zero\u200Bwidth", false},                      // zero-width space (Cf)
        {"soft\u00ADhyphen", false},                     // Cf
        {"tag\U000E0041", false},                        // a tag character (Cf)
        {"line\u2028sep", false},                        // line separator
        {"para\u2029sep", false},                        // paragraph separator
        {"non\uFDD0char", false},                        // noncharacter
        {"non\uFFFE", false},                            // noncharacter
        {"\U0010FFFF", false},                           // noncharacter at the top of the range
        {"   ", false},                                  // only spaces
        {"\u3000\u00A0", false},                         // only other spaces
        {"\u0301\u0308\u20DD", false},                   // only combining marks
        {"\u3164\u3164", false},                         // only Hangul fillers
        {"\u2800", false},                               // the blank braille pattern
        {" a ", true},                                   // spaces around a visible character
        {"e\u0301", true},                               // a mark on a letter
        {"\u0928\u092E\u0938\u094D\u0924\u0947", true},  // Devanagari with its vowel signs
    };
    for (const auto& [name, valid] : cases) {
        EXPECT_EQ(IsValidPlayerName(name), valid) << name;
    }
}

}  // namespace
}  // namespace bumpfall
