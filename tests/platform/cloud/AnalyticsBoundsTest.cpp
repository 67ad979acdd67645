/*
 * Runs event names, parameters and user properties through the client's own checks, mostly in
 * pairs that sit on either side of a limit. A check answers with a text that is empty when the
 * input is accepted, so the table stores only whether it should be empty.
 */
#include "platform/cloud/AnalyticsBounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace bumpfall {
namespace {

TEST(AnalyticsBoundsTest, EventsAreCheckedAsTheIntakeChecksThem) {
    const auto params = [](std::initializer_list<std::pair<const char*, JsonValue>> entries) {
        JsonValue object = JsonValue::MakeObject();
        for (const auto& [name, value] : entries) {
            object.Set(name, value);
        }
        return object;
    };
    // Twenty-six parameters with plain one-letter names and number values, so that only their
    // count is out of bounds.
    JsonValue many = JsonValue::MakeObject();
    for (const char letter : std::string("abcdefghijklmnopqrstuvwxyz")) {
        many.Set(std::string(1, letter), 1);
    }
    struct Case {
        std::string name;
        JsonValue params;
        bool accepted;
    };
    // A name of 40 characters passes and 41 fails; a text of 1024 passes and 1025 fails. NaN and
    // true are refused as values, as is a parameter name that starts with an underscore.
    const Case cases[] = {
        {"game_over", params({{"gold", 250}, {"result", "Win"}, {"value", 0.5}}), true},
        {std::string(40, 'a'), params({{"text", std::string(1024, 'x')}}), true},
        {std::string(41, 'a'), params({}), false},
        {"9lives", params({}), false},
        {"with space", params({}), false},
        {"", params({}), false},
        {"notification_click", params({{"body", std::string(1025, 'x')}}), false},
        {"game_play", params({{"_days", 1}}), false},
        {"game_play", params({{"value", std::numeric_limits<double>::quiet_NaN()}}), false},
        {"game_play", params({{"flag", true}}), false},
        {"game_play", many, false},
        {"notification_click", params({{"body", std::string("line\0cut", 8)}}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.params.Dump());
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AnalyticsBounds::CheckEvent(c.name, c.params).empty(), c.accepted);
    }
    EXPECT_TRUE(AnalyticsBounds::CheckUserProperty("user_first_open_time", "1766720000").empty());
    EXPECT_FALSE(AnalyticsBounds::CheckUserProperty("user_first_open_time", std::string(257, '1')).empty());
    EXPECT_FALSE(AnalyticsBounds::CheckUserProperty("first-open", "1").empty());
    // The explicit length of 3 keeps the zero byte in the string, which would otherwise be a plain
    // "fr".
    EXPECT_FALSE(AnalyticsBounds::CheckUserProperty("country", std::string("fr\0", 3)).empty());
}

}  // namespace
}  // namespace bumpfall
