/*
 * Holds TopRowsJson to the exact text that the JSON library gives for the same rows. The rows are
 * chosen for strings that need escaping and for numbers at the edges of their format.
 */
#include "LeaderboardJson.h"
#include "NodeRules.h"

#include <gtest/gtest.h>

#include <limits>

namespace bumpfall::server {
namespace {

// The answer as it was built before: a row object per row, dumped whole.
std::string DumpedTopRows(const std::vector<LeaderboardRow>& rows) {
    nlohmann::json array = nlohmann::json::array();
    for (const LeaderboardRow& r : rows) {
        nlohmann::json entry = RowToJson(r);
        // The library keeps object keys sorted by default, so adding uid last does not put it last
        // in the text.
        entry["uid"] = r.uid;
        array.push_back(std::move(entry));
    }
    return nlohmann::json({{"rows", std::move(array)}}).dump();
}

TEST(LeaderboardJsonTest, TopRowsAreWrittenAsTheJsonLibraryDumpsThem) {
    // Doubles change form at a limit: 999999999999999.0 is written out in plain digits while 1e15
    // gets an exponent. Negative zero has to keep its sign, and no rows at all must still give an
    // empty array.
    const std::vector<std::vector<LeaderboardRow>> cases = {
        {},
        {{"u1", "ann", 10, 0.0, "us", 638000000000}},
        {{"u1", "ann", 10, 2.5, "gb-sct", 0}, {"u2", "bob", -3, 1e21, "vn", 1}},
        {{"quote\"back\\slash", "tab\there\nline", std::numeric_limits<int32_t>::max(), 0.1, "fr",
          std::numeric_limits<int64_t>::max()}},
        {{"u3", "\x01\x1f control", std::numeric_limits<int32_t>::min(), 123456789.125, "de", 42}},
        {{"u4", "Trần Ân 🙂", 5000, 3.0, "vn", 638000000123}},
        {{"u5", "x", 1, -0.0, "us", 1}, {"u6", "y", 2, -7.0, "us", 2}, {"u7", "z", 3, 1e15, "us", 3}},
        {{"u8", "w", 4, 999999999999999.0, "us", 4}, {"u9", "v", 5, 1e-7, "us", 5}},
    };
    for (const auto& rows : cases) {
        EXPECT_EQ(TopRowsJson(rows), DumpedTopRows(rows));
    }
}

}  // namespace
}  // namespace bumpfall::server
