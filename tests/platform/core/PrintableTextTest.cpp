/*
 * Feeds PrintableText a table of byte strings and compares the escaped results: valid UTF-8 text
 * passes through, while control characters, bidi overrides and malformed bytes come out as visible
 * escapes.
 */
#include "platform/core/PrintableText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bumpfall {
namespace {

TEST(PrintableTextTest, EscapesWhatCouldForgeOrGarbleALineAndKeepsEveryScript) {
    struct Case {
        std::string in, out;
    };
    // The text with a NUL needs its explicit length of 22, as the constructor would otherwise stop
    // at the NUL. Literals are split after \x07 and \xAE because a hex escape would swallow a
    // following "e" as another digit.
    const std::vector<Case> cases{
        {"plain text = 1; \"quoted\" \\ path", "plain text = 1; \"quoted\" \\ path"},
        {"K\xC3\xA4tzchen \xD7\xA9\xD7\x9C \xE7\x8C\xAB \xF0\x9F\x98\xBA",
         "K\xC3\xA4tzchen \xD7\xA9\xD7\x9C \xE7\x8C\xAB \xF0\x9F\x98\xBA"},
        {"one\ntwo\r\tthree", "one\\ntwo\\r\\tthree"},
        {std::string("nul\0bell\x07"
                     "esc\x1b[31m del\x7f",
                     22),
         "nul\\x00bell\\x07esc\\x1b[31m del\\x7f"},
        {"c1 \xC2\x85 bidi \xE2\x80\xAE"
         "evil",
         "c1 \\u0085 bidi \\u202eevil"},
        // Not UTF-8: a stray continuation, a cut sequence, an overlong slash, a surrogate, past U+10FFFF.
        {"\x80 \xE7\x8C \xC0\xAF \xED\xA0\x80 \xF4\x90\x80\x80",
         "\\x80 \\xe7\\x8c \\xc0\\xaf \\xed\\xa0\\x80 \\xf4\\x90\\x80\\x80"},
        {"cut at the end \xF0\x9F\x98", "cut at the end \\xf0\\x9f\\x98"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PrintableText(c.in), c.out) << c.out;
    }
}

}  // namespace
}  // namespace bumpfall
