/*
 * Checks the static PlayerPrefs calls, which work on the store of the current engine. A test
 * creates an Engine, opens a store in a temporary directory, and then writes and reads through the
 * static calls. Without an open store, reads answer defaults while writes raise
 * PlayerPrefsException.
 */
#include "platform/prefs/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/core/Engine.h"
#include "platform/prefs/PlayerPrefsException.h"
#include "platform/prefs/PreferenceStore.h"
#include "support/TempDirectory.h"

namespace bumpfall {
namespace {

TEST(PlayerPrefsTest, AnswersTheDefaultForMissingOrOtherKindEntries) {
    test::TempDirectory directory;
    Engine engine;
    PlayerPrefs::Open(directory.Path());
    PlayerPrefs::SetString("score", "12");
    // The text "12" is not converted: an entry of another kind is treated like a missing one and
    // gives the default.
    EXPECT_EQ(PlayerPrefs::GetInt("score", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetFloat("score"), 0.0f);
    EXPECT_EQ(PlayerPrefs::GetString("score"), "12");
    EXPECT_EQ(PlayerPrefs::GetString("missing", "none"), "none");
    EXPECT_EQ(PlayerPrefs::GetInt("missing"), 0);

    PlayerPrefs::Close();
    // Opening the same directory again must find the entry, so it was kept in the file and not
    // only in memory.
    PlayerPrefs::Open(directory.Path());
    EXPECT_EQ(PlayerPrefs::GetString("score"), "12");
    EXPECT_TRUE(std::filesystem::exists(directory.Path() / PlayerPrefs::kFileName));
}

TEST(PlayerPrefsTest, WithoutAStoreReadsAnswerDefaultsAndWritesRaise) {
    // Run twice, because having no engine and having an engine without a store must look the same
    // to callers.
    const auto expectNoStore = [] {
        EXPECT_EQ(PlayerPrefs::GetInt("coins", 3), 3);
        EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
        EXPECT_EQ(PlayerPrefs::Store(), nullptr);
        EXPECT_THROW(PlayerPrefs::SetInt("coins", 1), PlayerPrefsException);
        EXPECT_THROW(PlayerPrefs::DeleteAll(), PlayerPrefsException);
    };
    expectNoStore();  // no engine
    Engine engine;
    expectNoStore();  // an engine that has not opened one
}

// Each engine has its own store: a restart (a new engine) opens it again and finds what was written.
TEST(PlayerPrefsTest, EachEngineHasItsOwnStore) {
    test::TempDirectory first;
    test::TempDirectory second;
    {
        Engine one;
        PlayerPrefs::Open(first.Path());
        PlayerPrefs::SetInt("coins", 1);
        {
            // The inner engine becomes the current one and starts without a store. When its block
            // ends, the outer engine is current again, with its own value 1.
            Engine two;
            EXPECT_EQ(PlayerPrefs::Store(), nullptr);
            PlayerPrefs::Open(second.Path());
            PlayerPrefs::SetInt("coins", 2);
        }
        EXPECT_EQ(PlayerPrefs::GetInt("coins"), 1);
    }
    Engine restarted;
    PlayerPrefs::Open(second.Path());
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 2);
}

TEST(PlayerPrefsTest, GameOpensItsStoreInTheGivenDataDirectory) {
    test::TempDirectory directory;
    // The test does not create this directory, so the game has to. The spaces in its name are why
    // the command puts it in quotes.
    const std::filesystem::path dataDir = directory.Path() / "made by the game";
    const std::string command = std::string(BUMPFALL_BINARY) + " --headless --frames 1 --data-dir '" +
                                dataDir.string() + "' >/dev/null 2>&1";
    // A failed run ends the test here, before the store is opened in this process.
    ASSERT_EQ(std::system(command.c_str()), 0);
    Engine engine;
    PlayerPrefs::Open(dataDir);
    EXPECT_TRUE(PlayerPrefs::Store()->IsPersistent());
    EXPECT_TRUE(std::filesystem::exists(dataDir / PlayerPrefs::kFileName));
}

}  // namespace
}  // namespace bumpfall
