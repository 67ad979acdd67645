/*
 * Checks how ListName draws enemy names by country code from a JSON object that maps codes to name
 * lists. The fixture puts a component into a running engine and replaces its JSON text, and the
 * tests then draw from it and watch the fallback to "us", the avoidance of names already given and
 * the reset by ClearName. The last test needs no engine: it parses the shipped lists and checks
 * them against the flag codes.
 */
#include "match/ListName.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "flags/FlagAtlas.h"
#include "names/EnemyNames.h"
#include "naming/PlayerNameRules.h"
#include "online/CountryFlags.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/json/JsonValue.h"

namespace bumpfall {
namespace {

class ListNameTest : public ::testing::Test {
protected:
    // A call creates a new ListName object with no names given out yet; an earlier one stays in
    // the engine, but `names` moves on to the newest.
    ListName& Names(std::string allName) {
        names = engine.CreateGameObject("ListName")->AddComponent<ListName>();
        names->allName = std::move(allName);
        return *names;
    }
    Engine engine;
    ListName* names = nullptr;
};

TEST_F(ListNameTest, NamesComeFromTheCountrysListOrElseFromTheUsList) {
    ListName& list = Names(R"({"us":["Jake"],"jp":["Haruto"],"kr":[]})");
    EXPECT_EQ(list.GetName("jp"), "Haruto");
    EXPECT_EQ(list.GetName("fr"), "Jake");
    EXPECT_EQ(list.GetName("kr"), "Jake") << "an empty list counts as none";
    EXPECT_EQ(list.GetName(""), "Jake");
}

TEST_F(ListNameTest, RedrawsAvoidNamesGivenOutUntilTheListRunsOut) {
    // A fixed seed makes the draws the same on each run.
    Random::InitState(7);
    ListName& list = Names(R"({"us":["Ann","Ben","Cid"],"vn":["Minh"]})");
    std::set<std::string> given;
    for (int i = 0; i < 3; ++i) {
        given.insert(list.GetName("us"));
    }
    // With two of the three names gone, 19 even draws all miss the last one with a chance of
    // (2/3)^19, about 0.0005.
    EXPECT_EQ(given.size(), 3u) << "19 draws make a repeat nearly impossible while a name is left";
    // The redraws are bounded: a used-up list still answers, with a repeat.
    EXPECT_EQ(list.GetName("vn"), "Minh");
    EXPECT_EQ(list.GetName("vn"), "Minh");
    EXPECT_TRUE(given.contains(list.GetName("us")));

    // Without this the three names would still count as given out, and the next three draws could
    // repeat.
    list.ClearName();
    std::set<std::string> afterClear;
    for (int i = 0; i < 3; ++i) {
        afterClear.insert(list.GetName("us"));
    }
    EXPECT_EQ(afterClear.size(), 3u);
}

TEST_F(ListNameTest, UnreadableListsGiveAnEmptyNameWithoutCrashing) {
    EXPECT_EQ(Names("not json").GetName("us"), "");
    // This text parses, but its top level is an array, so there is no "us" entry to fall back on.
    EXPECT_EQ(Names(R"(["us"])").GetName("us"), "");
}

// The shipped lists: every code a random flag can show has names that fit a name tag.
TEST(EnemyNamesTest, EveryDrawableCountryHasEnoughNames) {
    const std::optional<JsonValue> lists = JsonValue::Parse(EnemyNamesJson());
    ASSERT_TRUE(lists && lists->IsObject());
    const std::set<std::string_view> preferred(CountryFlags::listPreferCountry.begin(),
                                               CountryFlags::listPreferCountry.end());
    for (std::string_view code : kFlagCodes) {
        const JsonValue* names = lists->Find(code);
        ASSERT_TRUE(names != nullptr && names->IsArray()) << code;
        const size_t least = preferred.contains(code) ? 40 : 10;
        EXPECT_GE(names->AsArray().size(), least) << code;
        // The set is new for each country, so two countries may share a name.
        std::set<std::string> unique;
        for (const JsonValue& name : names->AsArray()) {
            ASSERT_TRUE(name.IsString()) << code;
            EXPECT_TRUE(IsValidPlayerName(name.AsString())) << code << ": " << name.AsString();
            EXPECT_TRUE(unique.insert(name.AsString()).second) << code << " repeats " << name.AsString();
        }
    }
    EXPECT_NE(lists->Find("us"), nullptr);
}

}  // namespace
}  // namespace bumpfall
