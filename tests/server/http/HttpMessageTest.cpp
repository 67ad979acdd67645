/*
 * Checks percent decoding, form field splitting and the setters for response headers by comparing
 * literal input with exact output.
 */
#include "http/HttpMessage.h"

#include <gtest/gtest.h>

namespace bumpfall::server {
namespace {

TEST(HttpMessageTest, PercentDecodingLeavesBrokenEscapesAsTheyStand) {
    struct Case {
        std::string text;
        bool plusIsSpace;
        std::string decoded;
    };
    // An escape needs two hex digits, so "%-1" and "%+1" stay as they are. The last case decodes
    // to a NUL byte, so its expected string needs the explicit length 2.
    const std::vector<Case> cases = {
        {"a%20b", false, "a b"},
        {"%41%4a%4A", false, "AJJ"},
        {"a+b", false, "a+b"},
        {"a+b", true, "a b"},
        {"%", false, "%"},
        {"%4", false, "%4"},
        {"%zz%-1%+1", false, "%zz%-1%+1"},
        {"%00x", false, std::string("\0x", 2)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PercentDecode(c.text, c.plusIsSpace), c.decoded) << c.text;
    }
}

TEST(HttpMessageTest, FormFieldsAreSplitAndDecoded) {
    std::vector<std::pair<std::string, std::string>> fields;
    // The empty piece between the two ampersands gives no field, while "empty=" and "flag" each
    // give an empty value.
    ParseFormFields("code=a%2Bb&&redirect_uri=http%3A%2F%2F127.0.0.1%2Fcb&empty=&flag", fields);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"code", "a+b"}, {"redirect_uri", "http://127.0.0.1/cb"}, {"empty", ""}, {"flag", ""}};
    EXPECT_EQ(fields, expected);
}

TEST(HttpMessageTest, HeaderValuesThatWouldSplitTheHeaderAreDropped) {
    HttpResponse res;
    // The refused redirect must leave the status at 200 too.
    res.set_redirect("http://127.0.0.1/cb\r\nSet-Cookie: x=1");
    res.set_header("X-Ok", "a\tb");
    EXPECT_EQ(res.status, 200);
    ASSERT_EQ(res.headers.size(), 1u);
    EXPECT_EQ(res.headers[0].first, "X-Ok");
}

}  // namespace
}  // namespace bumpfall::server
